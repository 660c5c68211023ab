#pragma once
// Where the story stood when it set up the battle now being fought: the chapter, group and line
// of its battle set-up line. A battle cannot be resumed from a save (the save does not keep the
// battle id), so a save made in the battle scene returns to that line, which sets the battle up
// again and goes on into it.
#include <optional>

struct SaveData;

class BattleReturnPoint {
public:
    struct Point {
        int chapter = 0;
        int group = 0;
        int line = 0;
    };
    // Called by the story's battle set-up command.
    static void Remember(int chapter, int group, int line);
    static std::optional<Point> Last();
    static void Forget();
    // Points a save at the remembered line of the dialogue scene; nothing when none is known.
    static void RedirectSave(SaveData& data);
};
