#pragma once
// A palette entry of the backpack screen: a drag from it creates a copy of its item template
// and hands the drag on to the copy, which is destroyed when its first drop fails.
#include <memory>

#include "Script/backpacksystem/BackpackGridManager.h"
#include "Script/backpacksystem/BackpackItem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/Image.h"

class BackpackitemSource : public engine::Behaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    // Builds one item (an image with a BackpackItem on its root).
    engine::Template itemPrefab;
    // The picture of the template's image, shown on the entry.
    std::shared_ptr<const engine::Sprite> itemPrefabSprite;
    // The grid the copies go to; the grid that woke last when unset.
    engine::Ref<BackpackGridManager> grid;
    engine::Ref<BackpackItem> draggingItem;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> myimage;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
};
