#pragma once
// One explore card face of the older card row: a face drawn at random shows its picture and
// name; a long press enlarges the card a little.
#include <memory>
#include <string>
#include <vector>

#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Label;
class Sprite;
}  // namespace engine

class exploremanager;

enum class cardstate { none = 0, trainning = 1, adventure = 2, rest = 3, normalevent = 4, lastevent = 5 };

class card_ : public LongPressTooltipBase {
public:
    card_() { longPressDuration = 1.0f; }

    cardstate state_ = cardstate::none;
    engine::Ref<engine::Image> UI_image;
    engine::Ref<engine::Label> UI_cardname;
    // Indexed by the face's value.
    std::vector<std::shared_ptr<const engine::Sprite>> state_image;
    std::vector<std::string> state_name;
    std::string curentevent_id;
    int eventid = 0;
    engine::Ref<exploremanager> emag;

    // Shows the face's picture and name; a face with no entry in a table leaves that part alone.
    void setCard();

protected:
    void Start() override;
    void ShowTooltip() override;
    void HideTooltip() override;
};
