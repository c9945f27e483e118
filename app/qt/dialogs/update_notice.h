#pragma once
// `Form3` ("Connect to Internet..."): the small notice shown over the main window while the
// update check runs.
#include <QDialog>
#include <string>

class QLabel;

namespace skyvane {

class GPSWindow;

class UpdateNotice : public QDialog {
    Q_OBJECT
public:
    explicit UpdateNotice(GPSWindow* mainWindow);

    // `Label1`'s caption (Windows-1252).
    void setMessage(const std::string& text);
    QLabel* Label1() const { return label1_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Over the centre of the main window's inner area.
    void placeOverMainWindow();

    GPSWindow* mainWindow_;
    QLabel* label1_ = nullptr;
};

}  // namespace skyvane
