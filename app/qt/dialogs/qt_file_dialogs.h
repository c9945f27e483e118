#pragma once
// The Tools menu's file dialogs: Qt's own, modal over the window.
#include "seams/dialogs.h"

class QWidget;

namespace skyvane {

class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> saveFile(const std::string& title, const std::string& suggested,
                                        const std::string& filter) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override;

private:
    QWidget* parent_;
};

}  // namespace skyvane
