/*
 * Replaces the whole buff list on each call; the old entries go first, so a missing table leaves
 * the list empty.
 */
#include "Script/reader/statelibrary_.h"

#include "Script/battle/data/BuffTable.h"
#include "platform/app/Log.h"
#include "platform/io/ContentCheck.h"

void statelibrary_::LoadBuffsFromCSV() {
    allbuff.clear();
    if (!csvFile) {
        engine::Log::Error("[statelibrary_] 未指定 Buff 說明表");
        return;
    }
    const bool readable = engine::ContentCheck::Text("statelibrary_", csvFile->name, csvFile->text);
    allbuff = BuffTable::Parse(csvFile->text);
    // Unreadable text is still parsed, but an empty result is reported only when the text was
    // readable.
    if (readable && allbuff.empty()) engine::ContentCheck::NoRecords("statelibrary_", csvFile->name);
    engine::Log::Info("成功載入 Buff 數量：{0}", allbuff.size());
}
