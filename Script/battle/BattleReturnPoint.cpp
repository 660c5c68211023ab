/*
 * Keeps one optional story position in static storage, so it outlasts any single scene object.
 * Remember replaces it, Forget empties it, and RedirectSave copies it into a save, which therefore
 * needs an earlier Remember.
 */
#include "Script/battle/BattleReturnPoint.h"

#include "Script/SaveSystem/SaveData.h"
#include "platform/app/Log.h"

namespace {
std::optional<BattleReturnPoint::Point>& Stored() {
    static std::optional<BattleReturnPoint::Point> point;
    return point;
}
}  // namespace

void BattleReturnPoint::Remember(int chapter, int group, int line) { Stored() = Point{chapter, group, line}; }

std::optional<BattleReturnPoint::Point> BattleReturnPoint::Last() { return Stored(); }

void BattleReturnPoint::Forget() { Stored().reset(); }

void BattleReturnPoint::RedirectSave(SaveData& data) {
    const std::optional<Point> point = Stored();
    if (!point) {
        engine::Log::Warning("[BattleReturnPoint] 不知道這場戰鬥從哪一行開始，存檔留在戰鬥場景");
        return;
    }
    data.saveSceneName = "dialogueScene";
    // Chapter and group are each held in two fields of the save; both are written so that they
    // agree.
    data.storyChapter = data.currentChapterIdx = point->chapter;
    data.storyGroup = data.dialogueGroup = point->group;
    data.dialogueIndex = point->line;
}
