#pragma once
// `Form2`, the info dialog: the info text, the homepage's address as a link and a close
// button. Not modal: the main window and the acquisition go on while it is open.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace skyvane {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    // address: shown in `Label1`. closeCaption gives `Command1`'s caption each time the dialog
    // is activated; openHomepage runs on a click on `Label1`.
    InfoDialog(QWidget* parent, const std::string& address, std::function<std::string()> closeCaption,
               std::function<void()> openHomepage);

    // `lblTitle`'s caption (Windows-1252).
    void setInfoText(const std::string& text);

    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* Label1() const { return label1_; }
    QPushButton* Command1() const { return command1_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeButtonCaption();

    QLabel* lblTitle_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* command1_ = nullptr;
    std::function<std::string()> closeCaption_;
};

}  // namespace skyvane
