#pragma once
// The records that live across scene loads: the player record, the save store, the read
// history and the achievements. Every scene that may come first places them; the first copies
// keep themselves and later ones destroy their own objects.

class KeptRecords {
public:
    static void Build();
};
