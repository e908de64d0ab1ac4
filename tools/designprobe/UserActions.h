#pragma once

#include <QString>

#include <functional>
#include <vector>

class Domivo;

// What a user does next to an opened design, each step through the input the user gives: the
// plan's mouse and keys and the menu's shortcuts. Each step is handed to the
// probe's meter, which runs it and reports its cost.
namespace userActions {

// What one step cost: the GUI thread's processor time and the wall time from its input until
// the work it started has ended (sliced work behind the busy cursor included), and the
// longest step of the GUI thread meanwhile, the paints that show it included.
struct Cost {
    double cpu = 0;
    double wall = 0;
    double longestCpu = 0;
    double longestWall = 0;
};

// Runs the step (the input given) and measures it.
using Meter = std::function<Cost(const char* step, const std::function<void()>& input)>;

struct Measured {
    const char* step;
    Cost cost;
};

// With the plan shown, zoomed out as far as it goes over the design: selects everything as a
// rubber band drawn around the whole design does, copies the selection by a Shift+drag (press,
// first move, a second move, release), moves it by a drag, saves the design through the
// menu's Save As (its file dialog answered by answerFileDialog), deletes the selection with
// the Delete key, and undoes and redoes that with Ctrl+Z and Ctrl+Y. A refused copy or move
// (a refusal's box, or the notice of what does not move) is measured as given.
std::vector<Measured> run(Domivo* window, const Meter& meter);

// The file dialog a step opens, answered with a file of the folder: true when one was.
bool answerFileDialog(const QString& folder);

// The steps as the probe's line prints them: " | NAME C s cpu W s wall (longest L s)" each.
QString describe(const std::vector<Measured>& steps);

} // namespace userActions
