/*
 * Builds the backpack window, hidden, and returns its root for the caller to show. Build makes one
 * full-size panel per bag, each with a grid and a six-entry palette, and registers the panels with
 * a switcher that the tab buttons call by index. A palette entry holds a template instead of an
 * item, so item objects come into being when that template is run. Grid, cells and items all take
 * their measure from kCell, which keeps a footprint in line with the cells it covers.
 */
#include "scenes/BackpackPanel.h"

#include "Script/backpacksystem/BackpackCell.h"
#include "Script/backpacksystem/BackpackGridManager.h"
#include "Script/backpacksystem/BackpackItem.h"
#include "Script/backpacksystem/BackpackitemSource.h"
#include "Script/backpacksystem/backpack_switchpanel.h"
#include "Script/ui_audio/button_aud.h"
#include "platform/io/Resources.h"
#include "platform/ui/GridLayoutGroup.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
const Color kCellColor{0.32f, 0.27f, 0.22f, 1};

// 丹藥 匕首 書卷 包袱 長劍 軟甲
constexpr BackpackPanel::ItemKind kItems[] = {
    {"ui/backpack/pill", {1, 1}, ScreenTexts::kFirstItemName},
    {"ui/backpack/dagger", {1, 2}, ScreenTexts::kFirstItemName + 1},
    {"ui/backpack/scroll", {2, 1}, ScreenTexts::kFirstItemName + 2},
    {"ui/backpack/bundle", {2, 2}, ScreenTexts::kFirstItemName + 3},
    {"ui/backpack/longsword", {1, 3}, ScreenTexts::kFirstItemName + 4},
    {"ui/backpack/armour", {2, 3}, ScreenTexts::kFirstItemName + 5},
};

}  // namespace

BackpackGridManager* BackpackPanel::BuildGrid(Transform* parent, int columns, int rows, Vector2 at) {
    // A 6 by 5 grid gives 600 by 500 units, just what thirty cells of 100 fill, so the picture of
    // the grid and its rectangle agree at the edges.
    const Vector2 size{BackpackPanel::kCell * static_cast<float>(columns),
                       BackpackPanel::kCell * static_cast<float>(rows)};
    RectTransform* root = UiFactory::Rect("Grid", parent, UiLayout::Center(at, size));
    RectTransform* cells = UiFactory::Rect("Cells", root, UiLayout::Fill());
    auto* layout = cells->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {BackpackPanel::kCell, BackpackPanel::kCell};
    // With the column count fixed, cell k lies in column k % columns and row k / columns: in a
    // grid six wide, cell 8 is in column 2 of row 1. The creation order of the cells is therefore
    // their reading order.
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    for (int k = 0; k < columns * rows; ++k) {
        Image* cell = UiFactory::Image("Cell" + std::to_string(k), cells,
                                       UiLayout::Center({0, 0}, {BackpackPanel::kCell, BackpackPanel::kCell}),
                                       kCellColor, "ui/backpack/cell");
        cell->gameObject()->AddComponent<BackpackCell>();
    }
    auto* grid = root->gameObject()->AddComponent<BackpackGridManager>();
    grid->columns = columns;
    grid->rows = rows;
    grid->cellsParent = cells;
    // Made after Cells, because later siblings draw on top; created first, the items would lie
    // hidden behind the cell pictures.
    grid->itemsParent = UiFactory::Rect("Items", root, UiLayout::Fill());
    return grid;
}

Template BackpackPanel::ItemTemplate(const ItemKind& kind) {
    // The kind is captured by value, so the template outlives the reference it was made from. The
    // sprite path inside is still a bare pointer and must stay valid as long as the template does,
    // as the literals in kItems do.
    return Template([kind](Transform* parent) {
        const Vector2 size{BackpackPanel::kCell * static_cast<float>(kind.size.x),
                           BackpackPanel::kCell * static_cast<float>(kind.size.y)};
        Image* image =
            UiFactory::Image("Item", parent, UiLayout::Center({0, 0}, size), Color::white(), kind.sprite);
        auto* item = image->gameObject()->AddComponent<BackpackItem>();
        // The footprint is counted in cells while the picture above is sized in units: armour of 2
        // by 3 cells is drawn 200 by 300.
        item->size = kind.size;
        return image->gameObject();
    });
}

// Each bag's names have their own ids: bag b shows name ids nameId + 6 b.
namespace {
void Palette(Transform* parent, BackpackGridManager* grid, ScreenTexts& texts, int bag) {
    // The 6 is the number of entries in kItems and also the step between the name ids of two bags,
    // so a seventh item needs both changed.
    for (int i = 0; i < 6; ++i) {
        const BackpackPanel::ItemKind& kind = kItems[i];
        // Two columns filled row by row through integer division: i = 3 is column 1 of row 1 and
        // lands at (-420, 30).
        const Vector2 at{-620 + 200.0f * static_cast<float>(i % 2), 240 - 210.0f * static_cast<float>(i / 2)};
        Image* entry = UiFactory::Image("Palette" + std::to_string(i), parent,
                                        UiLayout::Center(at, {150, 150}), Color::white());
        // The boxes are square but the items are not; this keeps a 1 by 3 sword from being
        // stretched.
        entry->preserveAspect = true;
        auto* source = entry->gameObject()->AddComponent<BackpackitemSource>();
        source->itemPrefab = BackpackPanel::ItemTemplate(kind);
        source->itemPrefabSprite = Resources::LoadSprite(kind.sprite);
        source->grid = grid;
        // The offset 92 is half the picture's 150 plus half the label's 34, so the name begins
        // exactly where the box ends.
        Label* name = UiFactory::Label("Name", parent, UiLayout::Center({at.x, at.y - 92}, {190, 34}), "", 26,
                                       TextAlign::MiddleCenter, UiPalette::dim);
        // The dagger in bag 1 shows kFirstItemName + 7, so two bags take twelve ids in a row.
        texts.Set(kind.nameId + 6 * bag, name);
    }
}
}  // namespace

GameObject* BackpackPanel::Build(Transform* parent, ScreenTexts& texts) {
    UiFactory::Modal modal = UiFactory::ModalPanel("BackpackPanel", parent, {1600, 960}, "");
    texts.Set(ScreenTexts::kBackpackTitle, modal.title);
    Transform* frame = modal.frame;
    auto* switcher = modal.root->gameObject()->AddComponent<backpack_switchpanel>();
    const Vector2Int sizes[] = {{6, 5}, {4, 3}};
    for (int p = 0; p < 2; ++p) {
        RectTransform* panel = UiFactory::Rect("Bag" + std::to_string(p), frame, UiLayout::Fill());
        Palette(panel, BuildGrid(panel, sizes[p].x, sizes[p].y, {260, 20}), texts, p);
        // The position in this list is the index the tab passes to openPanel, so panels must be
        // pushed in the order of the tabs.
        switcher->backpack_panel.push_back(panel->gameObject());
        // Tabs hang on the frame and not on the bag, or hiding a bag would hide its tab as well.
        // The callback copies p, since the loop variable is gone by the time of a tap.
        Button* tab =
            UiFactory::Button("Tab" + std::to_string(p), frame,
                              UiLayout::At({0, 1}, {160 + 230.0f * static_cast<float>(p), -60}, {210, 70}),
                              "", 30, [switcher, p] { switcher->openPanel(p); });
        tab->gameObject()->AddComponent<button_aud>();
        texts.Set(ScreenTexts::kFirstTab + p, UiFactory::CaptionOf(tab));
        // Bag 0 stays active, which makes it the one seen when the window is first opened.
        if (p > 0) panel->gameObject()->SetActive(false);
    }
    texts.Set(ScreenTexts::kPaletteTitle,
              UiFactory::Label("PaletteTitle", frame, UiLayout::Center({-520, 340}, {300, 44}), "", 30,
                               TextAlign::MiddleCenter, UiPalette::gold));
    texts.Set(ScreenTexts::kBackpackHint,
              UiFactory::Label("Hint", frame, UiLayout::At({0.5f, 0}, {0, 50}, {1400, 40}), "", 26,
                               TextAlign::MiddleCenter, UiPalette::dim));
    GameObject* root = modal.root->gameObject();
    // Closing just deactivates the root, so the bags and whatever lies in them are still there at
    // the next opening.
    Button* close = UiFactory::Button("CloseButton", frame, UiLayout::At({1, 1}, {-130, -60}, {180, 72}), "",
                                      30, [root] { root->SetActive(false); });
    texts.Set(ScreenTexts::kCloseBackpack, UiFactory::CaptionOf(close));
    root->SetActive(false);
    return root;
}
