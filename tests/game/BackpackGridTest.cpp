// The backpack grid: cell set-up, footprints and anchors, placing, refusing and moving items by
// dragging, turning with the wheel, the placement preview, the red flash, removal with a right
// click, several grids and the panel switcher.
#include <gtest/gtest.h>

#include "Script/backpacksystem/BackpackCell.h"
#include "Script/backpacksystem/BackpackGridManager.h"
#include "Script/backpacksystem/BackpackItem.h"
#include "Script/backpacksystem/BackpackitemSource.h"
#include "Script/backpacksystem/backpack_switchpanel.h"
#include "platform/core/Find.h"
#include "scenes/BackpackPanel.h"
#include "tests/game/PlayerScreensFixture.h"

using namespace engine;

namespace {
// The colour checks compare exactly, so these values must equal the ones the grid paints. kCell is
// a cell at rest, kValid and kInvalid are the two preview tints on cells, and kRed is the flash on
// an item whose drop was refused, a different colour from kInvalid.
const Color kCell{0.32f, 0.27f, 0.22f, 1};
const Color kValid{0.5f, 1, 0.5f, 1};
const Color kInvalid{1, 0.5f, 0.5f, 1};
const Color kRed{1, 0, 0, 1};

// Fixture that works the grid as a player would: it drags palette entries or placed items to cell
// centres, then reads the result from occupiedItem, the cells that name an item, and the item's
// own transform. A test may call Build again and reassign `grid` and `sources`; the helpers then
// follow the new ones.
class BackpackGrid : public PlayerScreensFixture {
protected:
    // A 5 × 5 grid on the right, a palette entry per footprint on the left.
    void SetUp() override {
        Build([this](Transform* canvas) {
            grid = BackpackPanel::BuildGrid(canvas, 5, 5, {300, 0});
            const Vector2Int sizes[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 1}};
            // Entries are 150 high and 180 apart, which leaves a gap of 30, so a press at one
            // entry's centre cannot land on its neighbour. Entry i carries footprint sizes[i].
            for (int i = 0; i < 5; ++i) {
                Image* entry =
                    UiFactory::Image("Palette", canvas,
                                     UiLayout::Center({-700, 400 - 180.0f * i}, {150, 150}), Color::white());
                auto* source = entry->gameObject()->AddComponent<BackpackitemSource>();
                source->itemPrefab = BackpackPanel::ItemTemplate({"ui/backpack/pill", sizes[i], 0});
                sources.push_back(source);
            }
        });
    }
    BackpackitemSource* Source(Vector2Int size) const {
        // Must stay the same list in the same order as in SetUp, because the index found here
        // picks from `sources`. A size that is not listed gives nullptr, so a new footprint has to
        // be added in both places.
        const Vector2Int sizes[] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 1}};
        for (int i = 0; i < 5; ++i)
            if (sizes[i] == size) return sources[i];
        return nullptr;
    }
    BackpackCell* Cell(int x, int y) const { return grid->GetCell(x, y); }
    Vector2 At(int x, int y) const { return Centre(Cell(x, y)); }
    // Drags a new item of `size` from the palette to the cell, or to `to` when given.
    void DropNew(Vector2Int size, Vector2 to, const std::function<void()>& during = {}) {
        // `during` runs while the new item is still held, which lets a test turn it, look at the
        // preview or move the pointer elsewhere before the release.
        Drag(Centre(Source(size)), to, during);
    }
    std::vector<BackpackItem*> Items() const { return FindObjectsOfType<BackpackItem>(); }
    // The cells that name `item`, as (x, y), in grid order.
    std::vector<std::pair<int, int>> CellsOf(const BackpackItem* item) const {
        std::vector<std::pair<int, int>> out;
        // Looks only at the 5 × 5 cells of `grid`, column by column, so an item lying in another
        // grid gives an empty list. The check on `item` matters because empty cells hold null: a
        // null item would otherwise match all of them.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if (Cell(x, y)->occupiedItem.get() == item && item) out.emplace_back(x, y);
        return out;
    }
    BackpackItem* Place(Vector2Int size, int x, int y) {
        DropNew(size, At(x, y));
        // Returns whatever the anchor cell holds after the drop. If the cell was taken beforehand,
        // that is the earlier item and the refusal goes unnoticed, so place onto free cells only.
        BackpackItem* item = Cell(x, y)->occupiedItem.get();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a void function. The null is
        // still returned, and a caller that goes on to use the item should assert on it first.
        EXPECT_NE(item, nullptr) << "the drop at " << x << "," << y << " was refused";
        return item;
    }
    Color ColourOf(int x, int y) const { return Cell(x, y)->image->color; }
    // Press, one long move and release: a whole drag in three frames.
    void QuickDrag(Vector2 from, Vector2 to) {
        game.Press(from);
        game.MoveTo(to);
        game.Release();
    }
    // Five rows of 100 reach 250 from the grid's centre, so an offset of 420 ends up past the
    // edge, over no cell.
    Vector2 Outside() const { return Centre(grid) + Vector2{0, 420}; }

    BackpackGridManager* grid = nullptr;
    std::vector<BackpackitemSource*> sources;
};
}  // namespace

TEST_F(BackpackGrid, FootprintOriginsAndCells) {
    struct Case {
        Vector2Int size, anchor, origin;
    };
    // The anchor is the cell under the pointer, and the origin lies (n - 1) / 2 cells before it on
    // each axis, in whole numbers. A length of 3 at 2 starts at 1, a length of 4 at 3 starts at 2,
    // and a length of 2 starts at the anchor itself. The origin is not clamped: {3, 1} at column 0
    // gives -1, which the placement then has to refuse. A length of 0 leaves the anchor unchanged.
    const Case cases[] = {{{1, 1}, {4, 4}, {4, 4}}, {{2, 3}, {2, 2}, {2, 1}}, {{3, 1}, {0, 0}, {-1, 0}},
                          {{4, 1}, {3, 0}, {2, 0}}, {{2, 2}, {0, 0}, {0, 0}}, {{1, 4}, {0, 3}, {0, 2}},
                          {{0, 2}, {1, 1}, {1, 1}}};
    for (const Case& c : cases) EXPECT_EQ(BackpackGridManager::FootprintOrigin(c.size, c.anchor), c.origin);
    const std::vector<Vector2Int> cells = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    EXPECT_EQ(BackpackGridManager::Footprint({2, 3}, {2, 2}), cells);  // columns outer, rows inner
    // The position is the middle of the footprint, measured from the grid's top left with y going
    // down as negatives. Origin (2, 1) and size 2 × 3 in cells of 100 give x = (2 + 1) * 100 = 300
    // and y = -(1 + 1.5) * 100 = -250.
    EXPECT_EQ(grid->GetItemAnchoredPos({2, 1}, {2, 3}), (Vector2{300, -250}));
}

TEST_F(BackpackGrid, CellsTakeTheirPlacesInChildOrder) {
    RectTransform* cells = grid->cellsParent.get();
    // Children fill the grid row by row: with five columns, index 6 is column 6 % 5 = 1 and row 6
    // / 5 = 1.
    BackpackCell* seventh = cells->GetChild(6)->gameObject()->GetComponent<BackpackCell>();
    EXPECT_EQ(seventh->x, 1);
    EXPECT_EQ(seventh->y, 1);
    EXPECT_EQ(grid->GetCell(1, 1), seventh);
    EXPECT_EQ(grid->cellSize, (Vector2{100, 100}));
    // One step past each of the four edges must give null rather than a cell from a neighbouring
    // row, which a bare index calculation would return for x = -1 or x = 5.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 5}}) EXPECT_EQ(grid->GetCell(x, y), nullptr);
}

TEST_F(BackpackGrid, BadGridSizesWarnAndNeverWriteOutOfRange) {
    struct Case {
        int columns, rows, children;
        bool warns;
        int cellsFound;
    };
    // A zero column or row count warns and registers no cell. Six children for 2 × 2 warn about
    // the surplus and keep the first four places. Too few children, 4 for 3 × 3, is accepted
    // silently and leaves the remaining places null.
    const Case cases[] = {{0, 5, 4, true, 0}, {3, 0, 4, true, 0}, {2, 2, 6, true, 4}, {3, 3, 4, false, 4}};
    for (const Case& c : cases) {
        game.logs().Clear();
        GameObject* root = nullptr;
        BackpackGridManager* made = nullptr;
        Build([&](Transform* canvas) {
            made = BackpackPanel::BuildGrid(canvas, 3, 3, {0, 0});
            // The sizes and children are changed inside the Build callback, because the grid must
            // see them before it gives the cells their places.
            made->columns = c.columns;
            made->rows = c.rows;
            root = made->gameObject();
            // The cells BuildGrid made are removed first, so the child count is exactly the one
            // the case asks for. The loop below relies on Destroy lowering childCount at once.
            Transform* parent = made->cellsParent.get();
            while (parent->childCount() > 0) Destroy(parent->GetChild(0)->gameObject());
            GameObject::CreateWith<RectTransform>("NotACell", parent);  // skipped, not counted
            for (int k = 0; k < c.children; ++k)
                GameObject::CreateWith<RectTransform>("Cell", parent)
                    ->AddComponent<Image>()
                    ->gameObject()
                    ->AddComponent<BackpackCell>();
        });
        EXPECT_EQ(game.logs().Contains(LogLevel::Warning, "[Backpack]"), c.warns)
            << c.columns << "x" << c.rows;
        int found = 0;
        // Probes from -1 to 3 on both axes, a border of one around the largest grid here, so a
        // cell registered or answered out of range would raise the count.
        for (int x = -1; x <= 3; ++x)
            for (int y = -1; y <= 3; ++y) found += made->GetCell(x, y) ? 1 : 0;
        EXPECT_EQ(found, c.cellsFound) << c.columns << "x" << c.rows;
        if (!c.warns) {
            // The fourth cell of a grid with three columns has index 3, so it opens the second
            // row: column 3 % 3 = 0, row 3 / 3 = 1.
            EXPECT_EQ(made->GetCell(0, 1)->y, 1);
        }
        ASSERT_NE(root, nullptr);
    }
}

TEST_F(BackpackGrid, APaletteCopyIsPlacedOnItsFootprintOrDestroyedWhenRefused) {
    BackpackItem* armour = Place({2, 3}, 2, 2);
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(CellsOf(armour),
              (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(armour->transform()->parent(), grid->itemsParent.get());
    EXPECT_EQ(armour->rect->anchoredPosition(), (Vector2{300, -250}));
    EXPECT_EQ(armour->rect->sizeDelta(), (Vector2{200, 300}));
    // A fresh palette copy is destroyed when its drop is refused. The first successful placement
    // must clear that flag, or a later failed move would delete the item instead of returning it.
    EXPECT_FALSE(armour->destroyOnFailedDrop);

    DropNew({3, 1}, At(0, 0));  // needs column -1
    DropNew({1, 1}, At(3, 3));  // on the armour
    DropNew({1, 1}, Outside());
    // Runs a frame so that the refused copies are gone before the count. The single item left is
    // the armour; the palette's templates are not counted.
    game.Step();
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(CellsOf(armour).size(), 6u);
    EXPECT_EQ(Cell(0, 0)->occupiedItem.get(), nullptr);
}

TEST_F(BackpackGrid, MovingKeepsSharedCellsAndAFailedDropPutsTheItemBack) {
    BackpackItem* bundle = Place({2, 2}, 1, 1);  // covers (1..2, 1..2)
    // The old and new footprints share column 2. The item's own cells must not block the move, and
    // freeing the old ones must not wipe the shared cells once they are claimed again; only column
    // 1 ends up empty.
    Drag(Centre(bundle), At(2, 1));
    EXPECT_EQ(CellsOf(bundle), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_EQ(Cell(1, 1)->occupiedItem.get(), nullptr);
    EXPECT_EQ(Cell(1, 2)->occupiedItem.get(), nullptr);

    const Vector2 placed = bundle->rect->anchoredPosition();
    Drag(Centre(bundle), Outside());
    EXPECT_EQ(bundle->image->color, kRed);
    EXPECT_EQ(bundle->transform()->parent(), grid->itemsParent.get());
    EXPECT_EQ(bundle->rect->anchoredPosition(), placed);
    EXPECT_EQ(CellsOf(bundle).size(), 4u);
    game.StepSeconds(0.2f);
    EXPECT_EQ(bundle->image->color, Color::white());

    Place({1, 1}, 0, 4);
    // Anchored at (0, 3), a 2 × 2 item needs columns 0 to 1 and rows 3 to 4. One foreign cell
    // refuses the whole move, and the item keeps its former cells.
    Drag(Centre(bundle), At(0, 3));  // would cover the pill at (0, 4)
    EXPECT_EQ(CellsOf(bundle), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_EQ(Items().size(), 2u);
}

TEST_F(BackpackGrid, TheWheelTurnsADraggedItemAndARefusedDropRevertsTheTurn) {
    // The wheel swaps width and height, so the 1 × 2 item lands as 2 × 1 and takes two columns of
    // row 0.
    DropNew({1, 2}, At(0, 0), [this] { Wheel(); });
    BackpackItem* dagger = Cell(0, 0)->occupiedItem.get();
    ASSERT_NE(dagger, nullptr);
    EXPECT_EQ(dagger->size, (Vector2Int{2, 1}));
    EXPECT_TRUE(dagger->rotated90);
    EXPECT_NEAR(dagger->transform()->localEulerAngles().z, 90, 0.01f);
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));

    // Placed turned: the first wheel step turns it back; the drop below the grid is refused.
    Drag(Centre(dagger), At(4, 4), [this] {
        Wheel();
        EXPECT_EQ(Items()[0]->size, (Vector2Int{1, 2}));
        EXPECT_FALSE(Items()[0]->rotated90);
    });
    // The refusal restores the size, the flag and the angle the item had when it was picked up,
    // not those of the palette template. If only some of them went back, the picture would no
    // longer match the cells.
    EXPECT_EQ(dagger->size, (Vector2Int{2, 1}));
    EXPECT_TRUE(dagger->rotated90);
    EXPECT_NEAR(dagger->transform()->localEulerAngles().z, 90, 0.01f);
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));

    // Two steps are a full turn back to the same orientation.
    Drag(Centre(dagger), At(3, 3), [this] {
        Wheel();
        Wheel(-1);
    });
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{3, 3}, {4, 3}}));
}

TEST_F(BackpackGrid, ThePreviewPaintsAnItemInTheWayWholeAndClearsOnTheDrop) {
    BackpackItem* bundle = Place({2, 2}, 1, 1);
    std::vector<Color> seen;
    DropNew({1, 1}, At(2, 2), [&] {
        for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}}) seen.push_back(ColourOf(x, y));
        seen.push_back(ColourOf(0, 0));
        // Each MoveTo runs a frame, so the repeated move lets one more pass at the same place
        // before the colours are read.
        game.MoveTo(At(4, 4));
        game.MoveTo(At(4, 4));
        seen.push_back(ColourOf(4, 4));
        seen.push_back(ColourOf(1, 1));
        game.MoveTo(Centre(bundle));  // over the item itself: anchored at its first cell
        game.MoveTo(Centre(bundle));
        seen.push_back(ColourOf(2, 2));
        // The release happens where the callback leaves the pointer, not at the (2, 2) passed to
        // DropNew, so the item is placed at (4, 4).
        game.MoveTo(At(4, 4));
    });
    EXPECT_EQ(seen,
              (std::vector<Color>{kInvalid, kInvalid, kInvalid, kInvalid, kCell, kValid, kCell, kInvalid}));
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_EQ(ColourOf(x, y), kCell) << x << "," << y;
    EXPECT_TRUE(grid->previewCells.empty());
    EXPECT_NE(Cell(4, 4)->occupiedItem.get(), nullptr);
}

TEST_F(BackpackGrid, FastRepeatedFailedDropsEndInTheItemsOwnColour) {
    BackpackItem* pill = Place({1, 1}, 2, 2);
    pill->image->color = Color{0.2f, 0.6f, 0.9f, 1};
    QuickDrag(Centre(pill), Outside());
    ASSERT_EQ(pill->image->color, kRed);
    // The image is still red when this drag starts. If the flash took the current colour as the
    // one to return to, the item would stay red for good; it has to remember the colour from
    // before the first flash.
    QuickDrag(Centre(pill), Outside());  // while the first flash still runs
    EXPECT_EQ(pill->image->color, kRed);
    game.StepSeconds(0.3f);
    EXPECT_EQ(pill->image->color, (Color{0.2f, 0.6f, 0.9f, 1}));
}

TEST_F(BackpackGrid, ARightClickRemovesAPlacedItemButNotOneBeingDragged) {
    BackpackItem* bundle = Place({2, 2}, 1, 1);
    BackpackItem* pill = Place({1, 1}, 4, 4);
    // The right button is pressed and released over the item while the left one still holds it.
    // Removing it then would pull the item out from under a running drag; instead the move
    // completes and covers four cells.
    Drag(Centre(bundle), At(3, 1), [&] {
        game.Press(At(3, 1), 1);
        game.Release(1);
    });
    EXPECT_EQ(CellsOf(bundle).size(), 4u);
    Click(pill, 1);
    game.Step();
    EXPECT_EQ(Items().size(), 1u);
    EXPECT_EQ(Cell(4, 4)->occupiedItem.get(), nullptr);
    Click(bundle, 0);  // a left click removes nothing
    game.Step();
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(BackpackGrid, EachItemUsesItsOwnGridAndADestroyedGridIsNeverUsed) {
    BackpackGridManager* second = nullptr;
    Build([&](Transform* canvas) {
        grid = BackpackPanel::BuildGrid(canvas, 5, 5, {300, 0});
        second = BackpackPanel::BuildGrid(canvas, 2, 2, {-300, 300});  // wakes last
        Image* entry =
            UiFactory::Image("Palette", canvas, UiLayout::Center({-700, 0}, {150, 150}), Color::white());
        auto* source = entry->gameObject()->AddComponent<BackpackitemSource>();
        source->itemPrefab = BackpackPanel::ItemTemplate({"ui/backpack/pill", {1, 2}, 0});
        // Instance will point at the 2 × 2 grid, so the source names its grid explicitly. A
        // placement at (4, 3) can then succeed only if the item uses that reference and not
        // Instance.
        source->grid = grid;
        // Five times the same source, so that Source can still index by footprint. Only {1, 2}
        // gives what it asks for here, as the single template has that size.
        sources = {source, source, source, source, source};
    });
    ASSERT_EQ(BackpackGridManager::Instance.get(), second);
    BackpackItem* dagger = Place({1, 2}, 4, 3);  // no such cell in the 2 × 2 grid
    ASSERT_NE(dagger, nullptr);
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{4, 3}, {4, 4}}));

    Drag(Centre(dagger), Centre(second->GetCell(1, 0)));  // into the other grid, by its own cells
    EXPECT_EQ(second->GetCell(1, 0)->occupiedItem.get(), dagger);
    EXPECT_EQ(dagger->grid.get(), second);
    // Changing grids has to free the cells in the grid left behind, or they would stay blocked by
    // an item that is no longer there.
    EXPECT_TRUE(CellsOf(dagger).empty());

    Drag(Centre(dagger), At(0, 0));  // and back
    EXPECT_EQ(second->GetCell(1, 0)->occupiedItem.get(), nullptr);
    EXPECT_EQ(dagger->grid.get(), grid);

    Destroy(second->gameObject());
    game.Step();
    // Instance must read as empty once its grid is gone, even though the 5 × 5 grid still exists,
    // and the two drags that follow must work without it.
    EXPECT_FALSE(BackpackGridManager::Instance);
    Drag(Centre(dagger), Outside());  // refused: back on its cells
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    Drag(Centre(dagger), At(3, 3));
    EXPECT_EQ(CellsOf(dagger), (std::vector<std::pair<int, int>>{{3, 3}, {3, 4}}));
}

TEST_F(BackpackGrid, TheSwitcherShowsOnePanelAndRefusesAnIndexOutOfRange) {
    backpack_switchpanel* switcher = nullptr;
    std::vector<GameObject*> panels;
    Build([&](Transform* canvas) {
        switcher = canvas->gameObject()->AddComponent<backpack_switchpanel>();
        for (int i = 0; i < 3; ++i) {
            panels.push_back(GameObject::CreateWith<RectTransform>("Bag", canvas));
            switcher->backpack_panel.push_back(panels.back());
        }
    });
    // An index beyond the three panels, left there to show that opening a valid panel does not
    // depend on it and that enabling the switcher again resets it to 0.
    switcher->curbagid = 4;
    switcher->openPanel(2);
    EXPECT_EQ((std::vector<bool>{panels[0]->activeSelf(), panels[1]->activeSelf(), panels[2]->activeSelf()}),
              (std::vector<bool>{false, false, true}));
    for (int bad : {3, -1}) {
        game.logs().Clear();
        // A refused index must warn before any panel is touched; hiding the panels first would
        // leave the player with none open.
        switcher->openPanel(bad);
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[Backpack]"));
        EXPECT_TRUE(panels[2]->activeSelf());
    }
    switcher->set_enabled(false);
    switcher->set_enabled(true);
    EXPECT_EQ(switcher->curbagid, 0);
}
