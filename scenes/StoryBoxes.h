#pragma once
// The stage (background, three portraits, CG picture), the text box and the name box of a story
// engine, laid out alike wherever story plays (the dialogue scene, the exploration scene's
// dialogue canvas).
class dialogue_system;
namespace engine {
class Image;
class Transform;
}  // namespace engine

class StoryBoxes {
public:
    // The camera and the world sprites the story commands fill; they draw under every canvas.
    static void BuildStage(dialogue_system* story);
    // The box along the bottom with the typed line, its typing effects and the go-on arrow.
    static engine::Image* BuildTextBox(dialogue_system* story, engine::Transform* canvas);
    // The speaker's name above the box's left end.
    static void BuildNameBox(dialogue_system* story, engine::Transform* canvas);
};
