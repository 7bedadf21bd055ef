// SPDX-License-Identifier: MIT
// The browsing controls linked as the main window links them: the drive box moves the folder list,
// whose folder the drive box and the file list follow, and the filter box sets the file list's
// mask. Linked once every control has its settings, so a filter set at creation changes nothing.
#pragma once

namespace quarnel::ui {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;

void LinkBrowser(TDriveComboBox* drives, TDirectoryListBox* folders, TFileListBox* files,
                 TFilterComboBox* filter);

} // namespace quarnel::ui
