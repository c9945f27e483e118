// Draws every instrument of the designed window at its design size from a fixed receiver
// state and saves each box as <box name>.png (and the whole window as GPSWindow.png) into the
// folder given as the argument. The drawing goes through the acquisition's own calls, so the
// pictures show what the program shows.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

#include "app/core/acquisition.h"
#include "app/qt/window/gps_window.h"
#include "app/qt/window/painter_surface.h"
#include "app/qt/window/picture_box.h"
#include "support/conductor_fixture.h"

using namespace skyvane;

namespace {

void setSampleState(ReceiverState& rs) {
    rs.RedrawRequest = Redraw::LabelsAndInstruments;
    rs.Speed = 87;
    rs.SpeedSeen = 1;
    rs.SpeedSamples = 40;
    rs.SpeedMean = 64;
    rs.SpeedMax = 112;
    rs.Course = 225;
    rs.Hdop = 1.8;
    rs.SatsInUse = "08";
    rs.ReceptionColour = 255 * 256;
    rs.AltitudeSmoothed = 412;
    rs.GgaSeen = 1;
    rs.GsvSeen = 1;
    const struct {
        int prn;
        double elevation, azimuth, snr;
    } sky[] = {{3, 72, 40, 44}, {7, 35, 130, 31}, {11, 18, 250, 22}, {19, 55, 300, 0}, {23, 8, 190, 38}};
    for (const auto& s : sky) {
        SatelliteRow& row = rs.Satellites[s.prn];
        row.Elevation = s.elevation;
        row.Azimuth = s.azimuth;
        row.Snr = s.snr;
        row.InView = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    test::ConductorFixture<Acquisition, GPSWindow> program(test::ConductorOptions().startAt(0));
    GPSWindow& window = program.window;
    Acquisition& acq = program.acq;
    PictureBoxSurfaces surfaces(window);
    acq.setSurfaces(&surfaces);

    setSampleState(acq.rs);
    acq.drawSpeedometer(acq.rs.Speed);
    acq.drawInstruments();

    int failures = 0;
    for (const char* name : {"Anzeige_Tacho", "Anzeige_Kompass", "Anzeige_Sats", "Anzeige_Hoehe", "Anzeige_Empfang"}) {
        const QString file = folder.filePath(QString::fromLatin1(name) + ".png");
        if (!window.pictureBox(name)->canvas().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    window.show();
    const QString whole = folder.filePath("GPSWindow.png");
    if (!window.grab().save(whole)) ++failures;
    return failures == 0 ? 0 : 1;
}
