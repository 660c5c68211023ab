/*
 * Serves the menu's scene change, quit and new-game reset. The reset edits the live player record
 * in place, then clears the story flags and the pending load state. When no record is found it
 * returns first, so flags and pending state stay as they were.
 */
#include "Script/goscnemanager.h"

#include <string>

#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/playerdata_.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"

using namespace engine;

void goscnemanager::goSc(int buildIndex) { SceneManager::LoadSceneAsync(buildIndex); }

void goscnemanager::quitgame() { Application::Quit(); }

void goscnemanager::resetdata() {
    playerdata_* record = playerdata_::instance ? playerdata_::instance : FindObjectOfType<playerdata_>();
    if (!record) return;

    record->story_chapter = 0;
    record->story_group = 0;
    record->event_group = 0;
    record->battletutorial = 0;
    record->eventround = 0;
    record->currentbattle = 0;
    record->battle_id.clear();

    // These fields are written by name, so a misspelt one still compiles and shows up only as a
    // warning, with the old value kept.
    SetFloat(*record, "體魄", 10);
    SetFloat(*record, "神識", 8);
    SetFloat(*record, "勁道", 4);
    SetFloat(*record, "氣脈", 3);
    SetFloat(*record, "悟性", 2);
    SetString(*record, "player秘籍", "");
    // The record supplies its own list of book fields, so a name added there is emptied here too.
    for (std::string_view book : playerdata_::BookFieldNames()) SetString(*record, book, "");

    record->playerTalentIds.clear();
    ClearList(*record, "player_bag_秘籍");
    record->worldflag.clear();
    record->setupRequests.clear();

    if (FlagManager* flags =
            FlagManager::instance ? FlagManager::instance : FindObjectOfType<FlagManager>()) {
        flags->ClearAllFlags();
    }
    if (SaveManager::instance) SaveManager::instance->ClearPendingLoadState();
    // pendingFlags is static and is dropped even when no SaveManager instance exists.
    SaveManager::pendingFlags.reset();
}

void goscnemanager::SetFloat(playerdata_& record, std::string_view field, float value) {
    if (!record.TrySetFloat(field, value)) Log::Warning("[goscnemanager] 找不到欄位: {0}", field);
}

void goscnemanager::SetString(playerdata_& record, std::string_view field, const std::string& value) {
    if (!record.TrySetString(field, value)) Log::Warning("[goscnemanager] 找不到欄位: {0}", field);
}

void goscnemanager::ClearList(playerdata_& record, std::string_view field) { record.TryClearList(field); }
