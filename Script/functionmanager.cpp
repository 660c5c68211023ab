/*
 * Forwards menu actions to the scene's dialogue_system, looked up afresh on each call so that no
 * pointer is kept across a scene change. When the scene has none, the action does nothing.
 */
#include "Script/functionmanager.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"

using namespace engine;

void functionmanager::restartScene() { SceneManager::LoadSceneAsync(0); }

void functionmanager::goChapter(int chapter) {
    if (auto* story = FindObjectOfType<dialogue_system>()) story->godialogueChapter(chapter);
}

void functionmanager::Resetdata_0() {
    if (auto* story = FindObjectOfType<dialogue_system>()) story->resetdata_();
}

void functionmanager::Resetdata_1() {
    if (auto* story = FindObjectOfType<dialogue_system>()) story->getdataLength();
}

void functionmanager::setData() {
    if (auto* story = FindObjectOfType<dialogue_system>()) story->getdictionarydata();
}
