// SPDX-License-Identifier: MIT
#include "ui/controls/dialogs/PictureFileDialog.h"

#include "imaging/Exceptions.h"
#include "ui/controls/dialogs/FailureHandler.h"
#include "ui/controls/dialogs/FolderEntries.h"
#include "ui/controls/dialogs/PicturePreviewPane.h"
#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"
#include "ui/files/ShownNames.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>

namespace {

// The preview pane takes a strip this wide at the dialog's right, kPaneMargin clear of the grid
// and of the right and bottom edges and kPaneTop below the top; the constructor reserves the strip
// in the grid's right margin and resizeEvent puts the pane there.
constexpr int kPaneWidth = 180;
constexpr int kPaneTop = 4;
constexpr int kPaneMargin = 6;
// Room for the explorer part plus the pane's strip: 360 + 180 + 2 × 6 = 552 pixels wide by 340
// high, before showDetailColumnsWhole widens it.
constexpr QSize kDefaultSize(360 + kPaneWidth + 2 * kPaneMargin, 340);
// The least room for the names in the detail view.
constexpr int kNamesWidth = 160;

// Every other part of a "caption|mask|..." filter, from the first or the second.
QStringList FilterParts(const QString& filter, int first) {
    const QStringList parts = filter.split(u'|');
    QStringList taken;
    // The bound drops a trailing caption that has no mask: for "A|*.bmp|B" the parts are 3, so
    // captions (first 0) stop at i < 2 and give only "A", while masks (first 1) give "*.bmp".
    for (qsizetype i = first; i < parts.size() - 1 + first; i += 2) {
        taken << parts.at(i);
    }
    return taken;
}

// The width an entry of the view needs to show the text whole.
int EntryWidth(const QAbstractItemView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

QByteArray ParentFolder(const QByteArray& folder) {
    // Cuts at the last slash but keeps at least one byte: "/home/user" gives "/home", "/home"
    // gives "/", and "/" stays "/".
    return folder.left(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
}

} // namespace

// Nothing is listed here; a folder is listed only once setFolder or propose is called.
TPictureFileDialog::TPictureFileDialog(QWidget* owner, Mode mode, const QString& filter)
    : QDialog(owner), entries_(new TFolderEntries(this)), lookIn_(new QComboBox(this)),
      toParent_(new QToolButton(this)), view_(new QTreeView(this)), name_(new QLineEdit(this)),
      types_(new QComboBox(this)), pane_(new TPicturePreviewPane(this)),
      masks_(FilterParts(filter, 1)) {
    setWindowTitle(mode == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    setSizeGripEnabled(true);
    lookIn_->setObjectName(QStringLiteral("lookInCombo"));
    toParent_->setObjectName(QStringLiteral("toParentButton"));
    toParent_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent, nullptr, this));
    toParent_->setToolTip(QStringLiteral("Parent Directory"));
    toParent_->setAutoRaise(true);
    view_->setObjectName(QStringLiteral("treeView"));
    view_->setModel(entries_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSortingEnabled(true);
    view_->header()->setStretchLastSection(false);
    // With the last section not stretched, any spare width of the view goes to the names.
    view_->header()->setSectionResizeMode(TFolderEntries::NameColumn, QHeaderView::Stretch);
    view_->sortByColumn(TFolderEntries::NameColumn, Qt::AscendingOrder);
    // Lets eventFilter take Enter in the list before the default button does.
    view_->installEventFilter(this);
    name_->setObjectName(QStringLiteral("fileNameEdit"));
    types_->setObjectName(QStringLiteral("fileTypeCombo"));
    types_->addItems(FilterParts(filter, 0));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    acceptButton_ =
        buttons->addButton(mode == Mode::Open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    acceptButton_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* grid = new QGridLayout(this);
    auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
    lookInLabel->setBuddy(lookIn_);
    grid->addWidget(lookInLabel, 0, 0);
    grid->addWidget(lookIn_, 0, 1);
    grid->addWidget(toParent_, 0, 2, Qt::AlignLeft);
    grid->addWidget(view_, 1, 0, 1, 3);
    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(name_, 2, 1);
    auto* typeLabel = new QLabel(QStringLiteral("Files of type:"), this);
    typeLabel->setBuddy(types_);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(types_, 3, 1);
    // The vertical button box spans the name and type rows in the third column.
    grid->addWidget(buttons, 2, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    QMargins margins = grid->contentsMargins();
    margins.setRight(kPaneMargin + kPaneWidth + kPaneMargin);
    // Keeps the grid out of the strip where resizeEvent puts the preview pane.
    grid->setContentsMargins(margins);
    resize(kDefaultSize);

    // Each "Look in" item carries its path's bytes as data, so the folder is reached by those
    // bytes, not by the escaped text shown.
    connect(lookIn_, &QComboBox::activated, this,
            [this](int row) { setFolder(lookIn_->itemData(row).toByteArray()); });
    connect(toParent_, &QToolButton::clicked, this, [this] { setFolder(ParentFolder(folder_)); });
    connect(view_, &QAbstractItemView::activated, this, &TPictureFileDialog::entryChosen);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TPictureFileDialog::entrySelected);
    // The name typed stays when the type changes.
    connect(types_, &QComboBox::currentIndexChanged, this, &TPictureFileDialog::list);
    connect(entries_, &TFolderEntries::unreadable, this, &TPictureFileDialog::folderUnreadable);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPictureFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPictureFileDialog::reject);
    name_->setFocus();
}

void TPictureFileDialog::setFolder(const QByteArray& folder) {
    // Kept so that folderUnreadable can go back to it.
    left_ = folder_;
    folder_ = CleanPath(folder);
    // A name proposed or chosen belonged to the folder left.
    named_.clear();
    lookIn_->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon, nullptr, this);
    // The folder and each folder above it, nearest first: "/home/user" lists "/home/user", "/home"
    // and "/".
    for (QByteArray path = folder_;; path = ParentFolder(path)) {
        lookIn_->addItem(folderIcon, DisplayText(path), path);
        // "/" ends the chain; a path not starting with '/' lists only itself.
        if (path == "/" || !path.startsWith('/')) {
            break;
        }
    }
    lookIn_->setCurrentIndex(0);
    toParent_->setEnabled(folder_ != "/");
    // An unreadable folder reaches folderUnreadable while it is being listed, which may call
    // setFolder again.
    list();
}

void TPictureFileDialog::folderUnreadable(const QByteArray& folder, int error) {
    ShowFailure(quarnel::EFOpenError(quarnel::ui::FolderErrorMessage(folder, error)));
    // Back to the folder the dialog came from, if it still reads.
    const QByteArray back = std::exchange(left_, {});
    if (!back.isEmpty() && back != folder) {
        // With folder_ empty, the setFolder below leaves left_ empty; if back cannot be read
        // either, the next folderUnreadable stops there instead of bouncing between the two.
        folder_.clear(); // so that no way back is left from there
        setFolder(back);
    }
}

void TPictureFileDialog::propose(const QByteArray& folder, const QByteArray& name) {
    // Before named_ is set, since setFolder clears it.
    setFolder(folder);
    named_ = name;
    name_->setText(DisplayText(name));
}

int TPictureFileDialog::filterIndex() const {
    // With no types, currentIndex is -1, which gives 1.
    return std::max(types_->currentIndex(), 0) + 1;
}

void TPictureFileDialog::setFilterIndex(int index) {
    // An index outside 1..count leaves the type as it is.
    if (index >= 1 && index <= types_->count()) {
        types_->setCurrentIndex(index - 1);
    }
}

void TPictureFileDialog::list() {
    const qsizetype type = std::max(types_->currentIndex(), 0);
    // A type past the masks read lists with an empty mask.
    entries_->read(folder_, type < masks_.size() ? masks_.at(type) : QString());
    // The list is new, so no entry is current to preview.
    pane_->showFile({});
}

void TPictureFileDialog::entrySelected(const QModelIndex& entry) {
    // Choosing a folder clears the preview and leaves the name box as it was.
    if (!entry.isValid() || entry.data(TFolderEntries::IsFolderRole).toBool()) {
        pane_->showFile({});
        return;
    }
    // The exact bytes are kept, so accept can use them even when the text shown is escaped.
    named_ = entry.data(TFolderEntries::NameRole).toByteArray();
    name_->setText(DisplayText(named_));
    pane_->showFile(pathOf(entry));
}

QByteArray TPictureFileDialog::pathOf(const QModelIndex& entry) const {
    return JoinPath(folder_, entry.data(TFolderEntries::NameRole).toByteArray());
}

void TPictureFileDialog::entryChosen(const QModelIndex& entry) {
    if (entry.data(TFolderEntries::IsFolderRole).toBool()) {
        setFolder(pathOf(entry));
        return;
    }
    // Puts the file's name in the box first, so accept confirms this entry.
    entrySelected(entry);
    accept();
}

void TPictureFileDialog::accept() {
    const QString text = name_->text();
    // An empty box enters the folder current in the list; with a file or nothing current, the
    // dialog stays open.
    if (text.isEmpty()) {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && current.data(TFolderEntries::IsFolderRole).toBool()) {
            entryChosen(current);
        }
        return;
    }
    // While the box still reads as named_ shows, named_'s own bytes are joined; any other text is
    // looked up by how names show, and NamedPath gives nothing when several names show alike.
    const std::optional<QByteArray> path = !named_.isEmpty() && text == DisplayText(named_)
                                               ? JoinPath(folder_, named_)
                                               : NamedPath(folder_, text);
    if (!path) {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("%1\nMore than one file shows with this name.").arg(text));
        return;
    }
    // A folder named is entered instead of confirmed, and the box emptied for a name in it.
    if (IsFolder(*path)) {
        setFolder(*path);
        name_->clear();
        return;
    }
    chosen_ = *path;
    QDialog::accept();
}

bool TPictureFileDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list chooses its entry there, and only there.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from reaching the default Open or Save button; with nothing
        // current, Enter goes on to the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view_->currentIndex().isValid()) {
            entryChosen(view_->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPictureFileDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidget* active = QApplication::activeWindow();
    // The monitor of the window active when shown, else the dialog's own.
    const QScreen* monitor = active != nullptr ? active->screen() : screen();
    showDetailColumnsWhole(monitor->availableGeometry().width());
    // Placed after any widening, since the position depends on the frame's final size.
    move(PictureDialogPosition(monitor->geometry(), frameGeometry().size()));
}

void TPictureFileDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // For the default 552 × 340 dialog the pane goes at x = 552 − 6 − 180 = 366, y = 4, 180 wide
    // and 340 − 4 − 6 = 330 high.
    pane_->setGeometry(width() - kPaneMargin - kPaneWidth, kPaneTop, kPaneWidth,
                       height() - kPaneTop - kPaneMargin);
}

// The names take the room the other columns leave; each other column as wide as its title and the
// texts it shows for the filter's files; the dialog wide enough for them all and the names listed,
// as far as the monitor allows.
void TPictureFileDialog::showDetailColumnsWhole(int widest) {
    QHeaderView* header = view_->header();
    const QLocale locale = QLocale::system();
    QStringList types = {QStringLiteral("Folder")};
    for (const QString& mask : masks_) {
        for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
            // A mask such as "*.bmp" becomes "x.bmp", a file name whose extension yields the type
            // text the list would show.
            types << entries_->fileType(QString(pattern).replace(u'*', u'x'));
        }
    }
    QStringList dates;
    for (int month = 1; month <= 12; ++month) {
        // The 28th of every month at a morning and an evening time, so each month's name,
        // two-digit days and both halves of the day are measured in the locale's short format.
        for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)}) {
            dates << locale.toString(QDateTime(QDate(2000, month, 28), time), QLocale::ShortFormat);
        }
    }
    // Indexed by column; the names' entry is empty because that column is measured separately
    // below.
    const QStringList texts[] = {
        {},
        {locale.formattedDataSize(1023), locale.formattedDataSize(1024 * 1024 - 11)},
        types,
        dates,
    };
    const QAbstractItemView& entries = *view_;
    // Starts with the room of a vertical scroll bar plus the names' width, at least kNamesWidth.
    int columnsWidth = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_) +
                       std::max({kNamesWidth, header->sectionSizeHint(TFolderEntries::NameColumn),
                                 entries.sizeHintForColumn(TFolderEntries::NameColumn)});
    // The names' column stretches, so only the columns after it are sized.
    for (int column = TFolderEntries::NameColumn + 1; column < header->count(); ++column) {
        int width = header->sectionSizeHint(column);
        for (const QString& text : texts[column]) {
            width = std::max(width, EntryWidth(*view_, text));
        }
        header->resizeSection(column, width);
        columnsWidth += width;
    }
    const int missing = columnsWidth - view_->viewport()->width();
    // The dialog grows by the shortfall, up to the monitor's available width; a narrower monitor
    // leaves the names squeezed.
    if (missing > 0) {
        resize(std::min(width() + missing, widest), height());
    }
}

QPoint PictureDialogPosition(const QRect& monitor, QSize outer) {
    // On a 1920 × 1080 monitor at 0,0, a 600 × 400 frame goes to x = 660, y = 680 / 3 = 226.
    return {monitor.x() + (monitor.width() - outer.width()) / 2,
            monitor.y() + (monitor.height() - outer.height()) / 3};
}
