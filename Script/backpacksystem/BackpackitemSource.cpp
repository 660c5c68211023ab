/*
 * Turns a drag on a palette entry into a drag of a fresh item. The entry stays the receiver of the
 * pointer events and forwards them to draggingItem until the drag ends.
 */
#include "Script/backpacksystem/BackpackitemSource.h"

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void BackpackitemSource::Awake() {
    myimage = GetComponent<Image>();
    if (myimage && itemPrefabSprite) myimage->sprite = itemPrefabSprite;
    if (RectTransform* rt = RectTransform::Of(transform())) canvas = rt->canvas();
}

void BackpackitemSource::OnBeginDrag(PointerEventData& eventData) {
    if (!itemPrefab.valid() || !canvas) return;
    GameObject* copy = itemPrefab.Instantiate(canvas->transform());
    BackpackItem* item = copy ? copy->GetComponent<BackpackItem>() : nullptr;
    // A template without a BackpackItem on its root leaves nothing behind and the drag does
    // nothing.
    if (!item) {
        if (copy) Destroy(copy);
        return;
    }
    draggingItem = item;
    item->destroyOnFailedDrop = true;
    // Set before OnBeginDrag, which sizes the copy by its grid's cells.
    if (grid) item->grid = grid;
    item->transform()->setPosition({eventData.position.x, eventData.position.y, 0});
    item->OnBeginDrag(eventData);
}

void BackpackitemSource::OnDrag(PointerEventData& eventData) {
    if (draggingItem) draggingItem->OnDrag(eventData);
}

void BackpackitemSource::OnEndDrag(PointerEventData& eventData) {
    if (!draggingItem) return;
    draggingItem->OnEndDrag(eventData);
    draggingItem = nullptr;
}
