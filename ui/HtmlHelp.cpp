// SPDX-License-Identifier: MIT
#include "ui/HtmlHelp.h"

#include "platform/ProgramInfo.h"

#include <QByteArray>

#include <filesystem>

namespace quarnel::ui {

using quarnel::platform::HelpLauncher;
using quarnel::platform::HelpManager;
using quarnel::platform::HelpRequest;

namespace {

bool IsTheProgramsHelpFile(const std::string& file) {
    return QByteArray::fromStdString(file).compare("quarnel.hlp", Qt::CaseInsensitive) == 0;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

HelpManager::Viewer HtmlHelpViewer(std::string helpFolder, HelpLauncher launch) {
    HelpManager::Viewer otherFiles = quarnel::platform::DesktopHelpViewer(launch);
    return [helpFolder = std::filesystem::path(std::move(helpFolder)), launch = std::move(launch),
            otherFiles = std::move(otherFiles)](const HelpRequest& request) {
        const std::filesystem::path contents = helpFolder / "quarnel.html";
        if (request.Command == quarnel::platform::HELP_QUIT ||
            !IsTheProgramsHelpFile(request.File) || !IsFile(contents)) {
            otherFiles(request);
            return;
        }
        if (request.Command == quarnel::platform::HELP_CONTEXT) {
            const std::filesystem::path topic =
                helpFolder / ("topic-" + std::to_string(request.Data) + ".html");
            launch((IsFile(topic) ? topic : contents).string());
            return;
        }
        launch(contents.string());
    };
}

std::string HelpFolderBeside(const std::string& programFolder) {
    return (std::filesystem::path(programFolder) / QUARNEL_HELP_FOLDER).lexically_normal().string();
}

std::string InstalledHelpFolder() {
    return HelpFolderBeside(quarnel::platform::ProgramFolder());
}

} // namespace quarnel::ui
