/*
 * Shows the picture and name of the card's face on start and enlarges the card by a tenth for its
 * tooltip. Code that changes state_ later must call setCard to update the display.
 */
#include "Script/exploremanager/card_.h"

#include "Script/exploremanager/exploremanager.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

void card_::Start() {
    emag = engine::FindObjectOfType<exploremanager>();
    setCard();
}

void card_::setCard() {
    // A negative value would become a huge index here and fail both size checks.
    const auto face = static_cast<std::size_t>(state_);
    if (UI_image) {
        if (face < state_image.size())
            UI_image->sprite = state_image[face];
        else
            engine::Log::Warning("[card_] 沒有第 {0} 面的圖片", face);
    }
    if (UI_cardname && face < state_name.size()) UI_cardname->setText(state_name[face]);
}

void card_::ShowTooltip() { transform()->setLocalScale({1.1f, 1.1f, 0}); }

void card_::HideTooltip() { transform()->setLocalScale({1, 1, 0}); }
