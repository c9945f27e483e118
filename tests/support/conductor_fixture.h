#pragma once
// The conductor wired to doubles: virtual time, a window without a screen, message boxes that
// record, events that serve nothing and a scripted serial port. A test names the doubles it
// needs instead (its own conductor, the real window, a pump that acts while it serves), and the
// options say where the clock starts, which ports exist, which language rows are filled and
// which boxes the instruments draw on.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/core/acquisition.h"
#include "instruments/recording_surface.h"
#include "link/scripted_serial_port.h"
#include "seams/control_names.h"
#include "seams/menu_commands.h"

namespace skyvane::test {

// One cell of the language table.
struct TextCell {
    int row;
    LanguageColumn column;
    std::string text;
};

// The menu bar's captions as the language file has them: Start and Pause, and the Stop and
// Continue that the first two items take while running and paused.
inline const std::vector<TextCell> MenuBarTexts = {
    {static_cast<int>(MenuCaptionRow::Start), MenuCaptionColumn, "Start"},
    {static_cast<int>(MenuCaptionRow::Pause), MenuCaptionColumn, "&Pause"},
    {static_cast<int>(MenuCaptionRow::Stop), MenuCaptionColumn, "&Stop"},
    {static_cast<int>(MenuCaptionRow::Continue), MenuCaptionColumn, "&Weiter"},
};

// What a test gives of the menu bar: nothing, those captions, or those captions and the bar's
// first four items on a window without a design, Pause disabled as in a stopped program.
enum class MenuBar { None, Captions, CaptionsAndItems };

// A box the instruments draw on: its name and design size (twips, font points).
struct SurfaceBox {
    std::string name;
    double width, height, fontPoints;
};

// Boxes without pixels, by name; a name without a box has none.
class RecordingSurfaces final : public SurfaceProvider {
public:
    explicit RecordingSurfaces(const std::vector<SurfaceBox>& boxes = {}) {
        for (const SurfaceBox& box : boxes) add(box);
    }
    void add(const SurfaceBox& box) {
        boxes_[box.name] = std::make_unique<RecordingSurface>(box.width, box.height, box.fontPoints);
    }
    DrawingSurface* surface(const std::string& name) override {
        const auto found = boxes_.find(name);
        return found == boxes_.end() ? nullptr : found->second.get();
    }
    RecordingSurface& operator[](const std::string& name) { return *boxes_.at(name); }
    // Each box by name.
    auto begin() { return boxes_.begin(); }
    auto end() { return boxes_.end(); }

private:
    std::map<std::string, std::unique_ptr<RecordingSurface>> boxes_;
};

// What differs between the tests' conductors, set one after the other:
// `ConductorOptions().startAt(50000).withPorts({1})`.
struct ConductorOptions {
    // The tick count and the time of day the virtual clock starts at.
    ConductorOptions& startAt(std::uint32_t ms, double dayFraction = 0.5) {
        clockMs = ms;
        timeOfDay = dayFraction;
        return *this;
    }
    // Scripted ports that exist, silent until a test scripts them.
    ConductorOptions& withPorts(std::vector<int> numbers) {
        ports = std::move(numbers);
        return *this;
    }
    // Language cells the conductor's table starts with.
    ConductorOptions& withTexts(std::vector<TextCell> cells) {
        texts = std::move(cells);
        return *this;
    }
    ConductorOptions& withMenuBar(MenuBar bar) {
        menuBar = bar;
        return *this;
    }
    // Boxes the instruments draw on, handed to the conductor.
    ConductorOptions& withSurfaces(std::vector<SurfaceBox> boxes) {
        surfaces = std::move(boxes);
        return *this;
    }

    std::uint32_t clockMs = 100000;
    double timeOfDay = 0.5;
    std::vector<int> ports;
    std::vector<TextCell> texts;
    MenuBar menuBar = MenuBar::None;
    std::vector<SurfaceBox> surfaces;
};

// A double that watches another one (boxes that note the time, events that look at the
// window) is built with it.
template <class Double, class Watched>
Double builtWith(Watched& watched) {
    if constexpr (std::is_constructible_v<Double, Watched&>)
        return Double(watched);
    else
        return Double();
}

// The doubles alone, for a test that builds its conductor later. `Line` is what the conductor
// reads as its port: the scripted port itself, or a port over it (the recordings' LinePort).
template <class Window = RecordingWindow, class Events = NoEvents, class Boxes = RecordingMessageBoxes,
          class Line = ScriptedSerialPort&>
struct ConductorDoubles {
    using Options = ConductorOptions;

    explicit ConductorDoubles(const ConductorOptions& options = {}) : clock(options.clockMs, options.timeOfDay) {
        for (const int number : options.ports) port.addPort(number);
    }

    Seams seams() { return Seams{window, boxes, clock, events, line}; }

    VirtualClock clock;
    Window window;
    Boxes boxes = builtWith<Boxes>(clock);
    Events events = builtWith<Events>(window);
    ScriptedSerialPort port;
    Line line{port};
};

template <class Conductor = Acquisition, class Window = RecordingWindow, class Events = NoEvents,
          class Boxes = RecordingMessageBoxes, class Line = ScriptedSerialPort&>
struct ConductorFixture : ConductorDoubles<Window, Events, Boxes, Line> {
    using Doubles = ConductorDoubles<Window, Events, Boxes, Line>;

    explicit ConductorFixture(const ConductorOptions& options = {}) : Doubles(options) {
        if (options.menuBar != MenuBar::None) fill(MenuBarTexts);
        fill(options.texts);
        // A window with a design has its items already.
        if constexpr (std::is_base_of_v<DisplayModel, Window>) {
            if (options.menuBar == MenuBar::CaptionsAndItems) {
                using namespace cmd::Menu;
                for (const int item : {StartStop, PauseContinue, StopCaption, ContinueCaption})
                    this->window.addMenu(ctl::Menu, item, acq.texts.menuCaption(kMenuFirstRow + item),
                                         item != PauseContinue);
            }
        }
        for (const SurfaceBox& box : options.surfaces) surfaces.add(box);
        if (!options.surfaces.empty()) acq.setSurfaces(&surfaces);
    }

    RecordingSurfaces surfaces;
    Conductor acq{this->seams()};

private:
    void fill(const std::vector<TextCell>& cells) {
        for (const TextCell& cell : cells) acq.texts.cells[static_cast<std::size_t>(cell.row)][cell.column] = cell.text;
    }
};

}  // namespace skyvane::test
