/*
 * Puts the skill book, stat and backpack panels on one canvas and adds a button for each under the
 * caller's parent. Hiding that parent hides the buttons but not an open panel, which belongs to
 * the separate canvas.
 */
#include "scenes/PlayerScreens.h"

#include "Script/ui_audio/button_aud.h"
#include "platform/core/GameObject.h"
#include "scenes/BackpackPanel.h"
#include "scenes/ScreenTexts.h"
#include "scenes/SkillBookPanel.h"
#include "scenes/StatPanel.h"
#include "scenes/UiFactory.h"

using namespace engine;

void PlayerScreens::Build(Transform* buttonParent) {
    GameObject* canvas = UiFactory::Canvas("PlayerScreensCanvas", kSortingOrder);
    ScreenTexts texts = ScreenTexts::On(canvas);
    // The order must match `captions`, because one index joins a panel to its button text.
    GameObject* panels[] = {SkillBookPanel::Build(canvas->transform(), texts),
                            StatPanel::Build(canvas->transform(), texts),
                            BackpackPanel::Build(canvas->transform(), texts)};
    const int captions[] = {ScreenTexts::kStatusButton, ScreenTexts::kStatsButton,
                            ScreenTexts::kBackpackButton};
    // A column under the rest buttons, clear of the training confirm below it.
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = panels[i];
        // The buttons sit at y -30, -100 and -170. Each action captures its own panel pointer by
        // value, so it outlives the loop.
        Button* open =
            UiFactory::Button("PlayerScreenButton", buttonParent,
                              UiLayout::At({1, 0.5f}, {-170, -30 - 70.0f * static_cast<float>(i)}, {240, 60}),
                              "", 28, [panel] { panel->SetActive(true); });
        open->gameObject()->AddComponent<button_aud>();
        texts.Set(captions[i], UiFactory::CaptionOf(open));
    }
}
