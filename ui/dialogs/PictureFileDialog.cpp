// SPDX-License-Identifier: MIT
#include "ui/dialogs/PictureFileDialog.h"
#include "ui/files/Messages.h"

#include "imaging/Exceptions.h"
#include "ui/dialogs/FailureHandler.h"
#include "ui/dialogs/FolderEntries.h"
#include "ui/dialogs/PicturePreviewPane.h"
#include "ui/files/FileNames.h"
#include "ui/files/FolderListing.h"
#include "ui/files/ShownNames.h"

#include "ui/files/Places.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringListModel>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>
#include <sys/stat.h>

namespace quarnel::ui {

namespace {

constexpr int kPaneWidth = 180;
constexpr int kPaneTop = 4;
constexpr int kPaneMargin = 6;
constexpr QSize kDefaultSize(360 + kPaneWidth + 2 * kPaneMargin, 340);
// The least room for the names in the detail view.
constexpr int kNamesWidth = 160;

// Every other part of a "caption|mask|..." filter, from the first or the second.
QStringList FilterParts(const QString& filter, int first) {
    const QStringList parts = filter.split(u'|');
    QStringList taken;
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
    return folder.left(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
}

} // namespace

TPictureFileDialog::TPictureFileDialog(QWidget* owner, Mode mode, const QString& filter)
    : QDialog(owner), entries_(new TFolderEntries(this)), lookIn_(new QComboBox(this)),
      toParent_(new QToolButton(this)), view_(new QTreeView(this)), name_(new QLineEdit(this)),
      types_(new QComboBox(this)), pane_(new TPicturePreviewPane(this)),
      places_(new QListWidget(this)), completions_(new QStringListModel(this)),
      masks_(FilterParts(filter, 1)) {
    setWindowTitle(mode == Mode::Open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    setSizeGripEnabled(true);
    lookIn_->setObjectName(QStringLiteral("lookIn"));
    toParent_->setObjectName(QStringLiteral("toParent"));
    back_ = addAction(QStringLiteral("backAction"), QStringLiteral("Back"), QStyle::SP_ArrowBack,
                      QKeySequence(Qt::ALT | Qt::Key_Left), &TPictureFileDialog::goBack);
    forward_ = addAction(QStringLiteral("forwardAction"), QStringLiteral("Forward"),
                         QStyle::SP_ArrowForward, QKeySequence(Qt::ALT | Qt::Key_Right),
                         &TPictureFileDialog::goForward);
    up_ = addAction(QStringLiteral("upAction"), QStringLiteral("Parent Directory"),
                    QStyle::SP_FileDialogToParent, QKeySequence(Qt::ALT | Qt::Key_Up),
                    &TPictureFileDialog::goUp);
    toParent_->setDefaultAction(up_);
    toParent_->setAutoRaise(true);
    showHiddenAction_ =
        addAction(QStringLiteral("showHiddenAction"), QStringLiteral("Show &hidden files"),
                  QStyle::SP_CustomBase, QKeySequence(Qt::CTRL | Qt::Key_H), nullptr);
    showHiddenAction_->setCheckable(true);
    connect(showHiddenAction_, &QAction::toggled, this, &TPictureFileDialog::setShowsHidden);
    auto* moves = new QHBoxLayout;
    for (QAction* action : {back_, forward_}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        moves->addWidget(button);
    }
    moves->addWidget(toParent_);
    if (mode == Mode::Save) {
        newFolder_ =
            addAction(QStringLiteral("newFolderAction"), QStringLiteral("Create New Folder"),
                      QStyle::SP_FileDialogNewFolder, {}, &TPictureFileDialog::askNewFolder);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("newFolder"));
        button->setDefaultAction(newFolder_);
        button->setAutoRaise(true);
        moves->addWidget(button);
    }
    pane_->setObjectName(QStringLiteral("previewPane"));
    places_->setObjectName(QStringLiteral("places"));
    for (const quarnel::ui::Place& place : quarnel::ui::Places(quarnel::ui::SystemPlaces())) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon, nullptr, this),
                                         place.label, places_);
        item->setData(Qt::UserRole, place.path);
        item->setToolTip(DisplayText(place.path));
    }
    // Narrow: long labels are cut in their middle, and shown whole as tips.
    places_->setTextElideMode(Qt::ElideMiddle);
    places_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    places_->setFixedWidth(
        std::min(places_->sizeHintForColumn(0), 20 * fontMetrics().averageCharWidth()) +
        2 * places_->frameWidth());
    connect(places_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goTo(item->data(Qt::UserRole).toByteArray()); });
    view_->setObjectName(QStringLiteral("view"));
    view_->setModel(entries_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSortingEnabled(true);
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(TFolderEntries::NameColumn, QHeaderView::Stretch);
    view_->sortByColumn(TFolderEntries::NameColumn, Qt::AscendingOrder);
    view_->installEventFilter(this);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &TPictureFileDialog::contextMenu);
    name_->setObjectName(QStringLiteral("name"));
    auto* completer = new QCompleter(completions_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    name_->setCompleter(completer);
    connect(name_, &QLineEdit::textEdited, this, &TPictureFileDialog::offerCompletions);
    types_->setObjectName(QStringLiteral("types"));
    types_->addItems(FilterParts(filter, 0));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    acceptButton_ =
        buttons->addButton(mode == Mode::Open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    acceptButton_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);

    auto* grid = new QGridLayout(this);
    auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
    lookInLabel->setBuddy(lookIn_);
    grid->addWidget(lookInLabel, 0, 1);
    grid->addWidget(lookIn_, 0, 2);
    grid->addLayout(moves, 0, 3, Qt::AlignLeft);
    grid->addWidget(places_, 1, 0, 3, 1);
    grid->addWidget(view_, 1, 1, 1, 3);
    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 2, 1);
    grid->addWidget(name_, 2, 2);
    auto* typeLabel = new QLabel(QStringLiteral("Files of type:"), this);
    typeLabel->setBuddy(types_);
    grid->addWidget(typeLabel, 3, 1);
    grid->addWidget(types_, 3, 2);
    grid->addWidget(buttons, 2, 3, 2, 1);
    grid->setColumnStretch(2, 1);
    QMargins margins = grid->contentsMargins();
    margins.setRight(kPaneMargin + kPaneWidth + kPaneMargin);
    grid->setContentsMargins(margins);
    resize(kDefaultSize);

    connect(lookIn_, &QComboBox::activated, this,
            [this](int row) { goTo(lookIn_->itemData(row).toByteArray()); });
    connect(view_, &QAbstractItemView::activated, this, &TPictureFileDialog::entryChosen);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TPictureFileDialog::entrySelected);
    // The name typed stays when the type changes; a pattern typed gives way to the type's.
    connect(types_, &QComboBox::currentIndexChanged, this, [this] {
        typedMask_.clear();
        list();
    });
    connect(entries_, &QAbstractItemModel::layoutChanged, this, &TPictureFileDialog::selectAwaited);
    connect(entries_, &TFolderEntries::unreadable, this, &TPictureFileDialog::folderUnreadable);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPictureFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPictureFileDialog::reject);
    name_->setFocus();
}

void TPictureFileDialog::setFolder(const QByteArray& folder) {
    left_ = folder_;
    folder_ = CleanPath(folder);
    named_.clear();
    lookIn_->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon, nullptr, this);
    for (QByteArray path = folder_;; path = ParentFolder(path)) {
        lookIn_->addItem(folderIcon, DisplayText(path), path);
        if (path == "/" || !path.startsWith('/')) {
            break;
        }
    }
    lookIn_->setCurrentIndex(0);
    up_->setEnabled(folder_ != "/");
    back_->setEnabled(!backward_.empty());
    forward_->setEnabled(!onward_.empty());
    awaited_.clear();
    completedFolder_.clear();
    completions_->setStringList({});
    list();
}

void TPictureFileDialog::folderUnreadable(const QByteArray& folder, int error) {
    ShowFailure(quarnel::EFOpenError(messages::CannotReadFolder(folder, error)));
    // Back to the folder the dialog came from, if it still reads.
    const QByteArray back = std::exchange(left_, {});
    if (!backward_.empty() && backward_.back() == back) {
        backward_.pop_back();
    }
    if (!back.isEmpty() && back != folder) {
        folder_.clear(); // so that no way back is left from there
        setFolder(back);
    }
}

void TPictureFileDialog::propose(const QByteArray& folder, const QByteArray& name) {
    setFolder(folder);
    named_ = name;
    name_->setText(DisplayText(name));
}

int TPictureFileDialog::filterIndex() const {
    return std::max(types_->currentIndex(), 0) + 1;
}

void TPictureFileDialog::setFilterIndex(int index) {
    if (index >= 1 && index <= types_->count()) {
        types_->setCurrentIndex(index - 1);
    }
}

void TPictureFileDialog::list() {
    const qsizetype type = std::max(types_->currentIndex(), 0);
    const QString mask = !typedMask_.isEmpty()  ? typedMask_
                         : type < masks_.size() ? masks_.at(type)
                                                : QString();
    entries_->read(folder_, mask, showHidden_);
    pane_->showFile({});
    selectAwaited();
}

QAction* TPictureFileDialog::addAction(const QString& name, const QString& text,
                                       QStyle::StandardPixmap icon, const QKeySequence& keys,
                                       void (TPictureFileDialog::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (icon != QStyle::SP_CustomBase) {
        action->setIcon(style()->standardIcon(icon, nullptr, this));
    }
    action->setShortcut(keys);
    action->setToolTip(text);
    QWidget::addAction(action);
    if (slot != nullptr) {
        connect(action, &QAction::triggered, this, slot);
    }
    return action;
}

void TPictureFileDialog::goTo(const QByteArray& folder) {
    if (CleanPath(folder) == folder_) {
        return;
    }
    backward_.push_back(folder_);
    onward_.clear();
    setFolder(folder);
}

void TPictureFileDialog::goUp() {
    if (folder_ == "/" || !folder_.startsWith('/')) {
        return;
    }
    const QByteArray left = folder_.mid(folder_.lastIndexOf('/') + 1);
    goTo(ParentFolder(folder_));
    selectWhenListed(left);
}

void TPictureFileDialog::goBack() {
    if (backward_.empty()) {
        return;
    }
    onward_.push_back(folder_);
    const QByteArray folder = backward_.back();
    backward_.pop_back();
    setFolder(folder);
}

void TPictureFileDialog::goForward() {
    if (onward_.empty()) {
        return;
    }
    backward_.push_back(folder_);
    const QByteArray folder = onward_.back();
    onward_.pop_back();
    setFolder(folder);
}

void TPictureFileDialog::setShowsHidden(bool shown) {
    if (shown == showHidden_) {
        return;
    }
    showHidden_ = shown;
    showHiddenAction_->setChecked(shown);
    list();
}

void TPictureFileDialog::askNewFolder() {
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Create New Folder"),
                                               QStringLiteral("Folder name:"), QLineEdit::Normal,
                                               QStringLiteral("New Folder"), &confirmed);
    if (confirmed && !name.isEmpty()) {
        makeFolder(name);
    }
}

void TPictureFileDialog::offerCompletions(const QString& typed) {
    const QString folderPart = typed.left(typed.lastIndexOf(u'/') + 1);
    if (folderPart == completedFolder_ && !completions_->stringList().isEmpty()) {
        return;
    }
    completedFolder_ = folderPart;
    const std::optional<QByteArray> folder =
        folderPart.isEmpty() ? std::optional<QByteArray>(folder_) : NamedPath(folder_, folderPart);
    QStringList offered;
    if (folder) {
        quarnel::ui::ListingFilter everything;
        everything.folders = true;
        everything.files = quarnel::ui::NamePatterns(QStringLiteral("*"));
        everything.hidden = showHidden_;
        for (const quarnel::ui::FolderEntry& entry : quarnel::ui::ListFolder(*folder, everything)) {
            offered << folderPart + entry.shown + (entry.folder ? QStringLiteral("/") : QString());
        }
    }
    completions_->setStringList(offered);
}

void TPictureFileDialog::makeFolder(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    if (::mkdir(JoinPath(folder_, bytes).constData(), 0777) != 0) {
        const int error = errno;
        ShowFailure(
            quarnel::EFCreateError(messages::CannotCreateFolder(JoinPath(folder_, bytes), error)));
        return;
    }
    list();
    selectWhenListed(bytes);
}

void TPictureFileDialog::contextMenu(const QPoint& at) {
    QMenu menu(this);
    menu.addAction(showHiddenAction_);
    if (newFolder_ != nullptr) {
        menu.addAction(newFolder_);
    }
    menu.exec(view_->viewport()->mapToGlobal(at));
}

void TPictureFileDialog::selectWhenListed(const QByteArray& name) {
    awaited_ = name;
    selectAwaited();
}

void TPictureFileDialog::selectAwaited() {
    if (awaited_.isEmpty()) {
        return;
    }
    const int row = entries_->rowOf(awaited_);
    if (row < 0) {
        return;
    }
    awaited_.clear();
    const QModelIndex entry = entries_->index(row, TFolderEntries::NameColumn);
    view_->setCurrentIndex(entry);
    view_->scrollTo(entry);
}

void TPictureFileDialog::entrySelected(const QModelIndex& entry) {
    if (!entry.isValid() || entry.data(TFolderEntries::IsFolderRole).toBool()) {
        pane_->showFile({});
        return;
    }
    named_ = entry.data(TFolderEntries::NameRole).toByteArray();
    name_->setText(DisplayText(named_));
    pane_->showFile(pathOf(entry));
}

QByteArray TPictureFileDialog::pathOf(const QModelIndex& entry) const {
    return JoinPath(folder_, entry.data(TFolderEntries::NameRole).toByteArray());
}

void TPictureFileDialog::entryChosen(const QModelIndex& entry) {
    if (entry.data(TFolderEntries::IsFolderRole).toBool()) {
        goTo(pathOf(entry));
        return;
    }
    entrySelected(entry);
    accept();
}

void TPictureFileDialog::accept() {
    const QString text = name_->text();
    if (text.isEmpty()) {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && current.data(TFolderEntries::IsFolderRole).toBool()) {
            entryChosen(current);
        }
        return;
    }
    const std::optional<QByteArray> path = !named_.isEmpty() && text == DisplayText(named_)
                                               ? JoinPath(folder_, named_)
                                               : NamedPath(folder_, text);
    if (!path) {
        QMessageBox::warning(this, windowTitle(), messages::SeveralFilesShowAs(text));
        return;
    }
    if (IsFolder(*path)) {
        goTo(*path);
        name_->clear();
        return;
    }
    // A pattern that names nothing lists what it matches, as the type does.
    if (text.contains(QRegularExpression(QStringLiteral("[*?[]"))) && !Exists(*path)) {
        typedMask_ = text;
        list();
        return;
    }
    chosen_ = *path;
    QDialog::accept();
}

bool TPictureFileDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list chooses its entry there, and only there.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view_->currentIndex().isValid()) {
            entryChosen(view_->currentIndex());
            return true;
        }
        if (key == Qt::Key_Backspace) {
            goUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPictureFileDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidget* active = QApplication::activeWindow();
    const QScreen* monitor = active != nullptr ? active->screen() : screen();
    if (!layoutSize_.isValid()) {
        showDetailColumnsWhole(monitor->availableGeometry().width() -
                               (frameGeometry().width() - width()));
        layoutSize_ = size();
        setMinimumSize(layoutSize_);
    }
    move(PictureDialogPosition(monitor->geometry(), frameGeometry().size()));
}

void TPictureFileDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The pane takes half of the room the dialog is given beyond its layout's size; the list
    // the rest, for the names.
    const int extra = layoutSize_.isValid() ? std::max(width() - layoutSize_.width(), 0) / 2 : 0;
    const int paneWidth = kPaneWidth + extra;
    QMargins margins = layout()->contentsMargins();
    margins.setRight(kPaneMargin + paneWidth + kPaneMargin);
    layout()->setContentsMargins(margins);
    pane_->setGeometry(width() - kPaneMargin - paneWidth, kPaneTop, paneWidth,
                       height() - kPaneTop - kPaneMargin);
}

// The names take the room the other columns leave; each other column as wide as its title and the
// texts it shows for the filter's files; the dialog wide enough for them all, whatever the folder
// holds, as far as the monitor allows.
void TPictureFileDialog::showDetailColumnsWhole(int widest) {
    QHeaderView* header = view_->header();
    const QLocale locale = QLocale::system();
    QStringList types = {QStringLiteral("Folder")};
    for (const QString& mask : masks_) {
        for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts)) {
            types << entries_->fileType(QString(pattern).replace(u'*', u'x'));
        }
    }
    QStringList dates;
    for (int month = 1; month <= 12; ++month) {
        for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)}) {
            dates << locale.toString(QDateTime(QDate(2000, month, 28), time), QLocale::ShortFormat);
        }
    }
    const QStringList texts[] = {
        {},
        {locale.formattedDataSize(1023), locale.formattedDataSize(1024 * 1024 - 11)},
        types,
        dates,
    };
    int columnsWidth = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_) +
                       std::max(kNamesWidth, header->sectionSizeHint(TFolderEntries::NameColumn));
    for (int column = TFolderEntries::NameColumn + 1; column < header->count(); ++column) {
        int width = header->sectionSizeHint(column);
        for (const QString& text : texts[column]) {
            width = std::max(width, EntryWidth(*view_, text));
        }
        header->resizeSection(column, width);
        columnsWidth += width;
    }
    const int missing = columnsWidth - view_->viewport()->width();
    if (missing > 0) {
        resize(std::min(width() + missing, widest), height());
    }
}

QPoint PictureDialogPosition(const QRect& monitor, QSize outer) {
    return {monitor.x() + (monitor.width() - outer.width()) / 2,
            monitor.y() + (monitor.height() - outer.height()) / 3};
}

} // namespace quarnel::ui
