#pragma once
// The content of one save slot file: the slot's label and summary, the story position, the round
// state, the player record's saved fields, the story engine's line and every story flag. Field
// names are the file's keys, in this order.
#include <string>
#include <vector>

#include "Script/SaveSystem/FlagEntry.h"
#include "platform/io/Json.h"

struct SaveData {
    int slotIndex = 0;
    // Local time, "yyyy/MM/dd HH:mm".
    std::string saveTime;
    std::string chapterLabel;
    // The shown text or the objective, cut to 20 units; empty when none.
    std::string contentText;
    std::string saveSceneName;
    int storyChapter = 0;
    int storyGroup = 0;
    int eventRound = 0;
    int actionPoints = 0;
    // The five attributes 體魄 神識 勁道 氣脈 悟性.
    float tiPo = 0;
    float shenShi = 0;
    float jinDao = 0;
    float qiMai = 0;
    float wuXing = 0;
    // Book ownership: "1" owned, otherwise empty.
    std::string i0101, i0102, i0103, i0104;
    std::string i0201, i0202, i0203, i0204;
    std::string i0301, i0302, i0303, i0304;
    // The equipped book id; "" is the default book.
    std::string playerWeapon;
    int battletutorial = 0;
    // The story engine's line, chapter and group; 0 when the scene had no story engine.
    int dialogueIndex = 0;
    int currentChapterIdx = 0;
    int dialogueGroup = 0;
    std::vector<FlagEntry> flags;
    // The exploration scene's view at saving (files without these keys load as before): the
    // extra-content group playing on its dialogue canvas (-1: none), the place event that
    // started it ("" a timeline event), and whether the round's event was over (the free-round
    // interface up), so loading neither plays the event again nor drops the saved line.
    int extraGroup = -1;
    std::string placeEventKey;
    bool freeRound = false;
    // The exploration scene's set-up requests in order (older files: none, as before).
    std::vector<int> setups;
};
JSON_RECORD(SaveData, slotIndex, saveTime, chapterLabel, contentText, saveSceneName, storyChapter, storyGroup,
            eventRound, actionPoints, tiPo, shenShi, jinDao, qiMai, wuXing, i0101, i0102, i0103, i0104, i0201,
            i0202, i0203, i0204, i0301, i0302, i0303, i0304, playerWeapon, battletutorial, dialogueIndex,
            currentChapterIdx, dialogueGroup, flags, extraGroup, placeEventKey, freeRound, setups)
