/*
 * Keeps a label's position in the table's text list equal to its text id. The list grows on
 * demand, so ids may arrive in any order.
 */
#include "scenes/ScreenTexts.h"

#include "platform/core/GameObject.h"
#include "scenes/ContentAssets.h"

ScreenTexts ScreenTexts::On(engine::GameObject* object) {
    auto* table = object->AddComponent<ui_translation>();
    table->ui_csvdata = ContentAssets::Text(kTable);
    return ScreenTexts{table};
}

engine::Label* ScreenTexts::Set(int id, engine::Label* label) {
    if (static_cast<int>(table->text.size()) <= id) table->text.resize(static_cast<size_t>(id) + 1);
    table->text[static_cast<size_t>(id)] = label;
    return label;
}
