#include "Script/reader/statelibrary_.h"

#include "Script/battle/data/BuffTable.h"
#include "platform/app/Log.h"

void statelibrary_::LoadBuffsFromCSV() {
    allbuff.clear();
    if (!csvFile) {
        engine::Log::Error("[statelibrary_] 未指定 Buff 說明表");
        return;
    }
    allbuff = BuffTable::Parse(csvFile->text);
    engine::Log::Info("成功載入 Buff 數量：{0}", allbuff.size());
}
