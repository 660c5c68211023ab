// Feeds arbitrary bytes to an interface text table ("id,Simplified,Traditional" rows after a
// header), bound to a few labels, and lays out the cells of both languages: the row reader, the
// trimming of full-width spaces and the labels' rich text see the fuzzed cells.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/ui_translation.h"
#include "fuzz/FuzzWorld.h"
#include "platform/core/GameObject.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
struct World : FuzzWorld {
    Transform* canvas = nullptr;
    World() {
        Boot([this] {
            GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
            root->AddComponent<Canvas>();
            canvas = root->transform();
        });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World& world = *new World;  // never destroyed, as in story_script_fuzz
    GameObject* owner = GameObject::CreateWith<RectTransform>("Table", world.canvas);
    owner->SetActive(false);  // the table is read on activation, once its fields are set
    auto* table = owner->AddComponent<ui_translation>();
    table->ui_csvdata = TextAsset::Make("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < 4; ++i) {
        GameObject* text = GameObject::CreateWith<RectTransform>("Text", owner->transform());
        table->text.push_back(text->AddComponent<Label>());
    }
    owner->SetActive(true);
    world.engine.Frame(1.0f / 60.0f);
    if (table->ui_CN.size() != table->ui_TC.size()) __builtin_trap();
    // Shown in the current language by the table, then in the other one by hand.
    table->ApplyLanguage();
    for (size_t i = 0; i < table->text.size(); ++i) {
        table->text[i]->GetPreferredValues(400);
        if (i < table->ui_CN.size()) table->text[i]->setText(table->ui_CN[i]);
        table->text[i]->GetPreferredValues(400);
    }
    world.engine.Destroy(owner);
    world.engine.Frame(1.0f / 60.0f);
    world.logs.Clear();
    return 0;
}
