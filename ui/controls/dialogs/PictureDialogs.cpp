#include "ui/controls/dialogs/PictureDialogs.h"

#include "ui/controls/dialogs/PicturePreviewPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

namespace {

constexpr int kPaneWidth = 180;
constexpr int kPaneTop = 4;
constexpr int kPaneMargin = 6;

QString CaselessPattern(const QString& mask) {
    QString pattern;
    for (const QChar c : mask) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (lower != upper) {
            pattern += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// Entries typed and drawn by their names and kinds alone. Qt's provider reads a file's content
// when its name does not tell its type (and the platform theme may read it for the icon), which
// blocks for good on files such as /proc/kmsg.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return QFileIconProvider::icon(Drive);
        }
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return QStringLiteral("Drive");
        }
        if (info.isFile()) {
            return fileType(info.fileName());
        }
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        return info.isSymLink() ? QStringLiteral("Shortcut") : QStringLiteral("Unknown");
    }

    // The type shown for a file of that name.
    QString fileType(const QString& fileName) const {
        const QMimeType byName = names_.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        return byName.comment().isEmpty() ? byName.name() : byName.comment();
    }

private:
    QMimeDatabase names_;
};

// The width an entry of the view needs to show the text whole.
int EntryWidth(const QAbstractItemView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

// Made before the file dialog and destroyed after it, so that its file model never outlives the
// provider it uses.
struct NameOnlyTypes {
    NameOnlyIconProvider nameOnlyIcons;
};

class PictureFileDialog : private NameOnlyTypes, public QFileDialog {
public:
    PictureFileDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& filter)
        : QFileDialog(owner), pane_(new TPicturePreviewPane(this)) {
        setOption(QFileDialog::DontUseNativeDialog);
        // Before the event loop delivers the entries of the first folder listed.
        setIconProvider(&nameOnlyIcons);
        setOption(QFileDialog::DontConfirmOverwrite);
        // The filter's own captions show, not Qt's rendering of the patterns.
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(mode);
        setFileMode(QFileDialog::AnyFile);
        setNameFilters(NameFiltersFromFilter(filter));
        captions_ = Captions(filter);
        masks_ = Masks(filter);
        relabelFilters();
        QMargins margins = layout()->contentsMargins();
        margins.setRight(kPaneMargin + kPaneWidth + kPaneMargin);
        layout()->setContentsMargins(margins);
        connect(this, &QFileDialog::currentChanged, pane_, &TPicturePreviewPane::showFile);
        keepNameAcrossFilterChanges();
    }

    // 1-based; the first filter when none is chosen.
    int filterIndex() const {
        const auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        return types != nullptr && types->currentIndex() >= 0 ? types->currentIndex() + 1 : 1;
    }
    void setFilterIndex(int index) {
        const QStringList filters = nameFilters();
        if (index >= 1 && index <= filters.size()) {
            const QString name = nameEdit()->text();
            selectNameFilter(filters.at(index - 1));
            nameEdit()->setText(name);
        }
        relabelFilters();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        const QWidget* active = QApplication::activeWindow();
        const QScreen* monitor = active != nullptr ? active->screen() : screen();
        showDetailColumnsWhole(monitor->availableGeometry().width());
        move(PictureDialogPosition(monitor->geometry(), frameGeometry().size()));
    }

    void resizeEvent(QResizeEvent* event) override {
        QFileDialog::resizeEvent(event);
        pane_->setGeometry(width() - kPaneMargin - kPaneWidth, kPaneTop, kPaneWidth,
                           height() - kPaneTop - kPaneMargin);
    }

private:
    static QStringList Captions(const QString& filter) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList captions;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            captions << parts.at(i);
        }
        return captions;
    }

    // Each column of the detail view as wide as its title and the texts it shows for the filter's
    // files, and the dialog wide enough to show them all, as far as the monitor allows.
    void showDetailColumnsWhole(int widest) {
        auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
        QHeaderView* header = details->header();
        const QLocale locale = QLocale::system();
        QStringList types = {QStringLiteral("Folder")};
        for (const QString& mask : masks_) {
            types << nameOnlyIcons.fileType(QString(mask).replace(QLatin1Char('*'), u'x'));
        }
        QStringList dates;
        for (int month = 1; month <= 12; ++month) {
            for (const QTime time : {QTime(10, 58, 58), QTime(22, 58, 58)}) {
                dates << locale.toString(QDateTime(QDate(2000, month, 28), time),
                                         QLocale::ShortFormat);
            }
        }
        const QStringList texts[] = {
            {},
            {locale.formattedDataSize(1023), locale.formattedDataSize(1024 * 1024 - 11)},
            types,
            dates,
        };
        int columnsWidth =
            details->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, details);
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) {
                continue;
            }
            int width = std::max(header->sectionSize(column), header->sectionSizeHint(column));
            if (column < static_cast<int>(std::size(texts))) {
                for (const QString& text : texts[column]) {
                    width = std::max(width, EntryWidth(*details, text));
                }
            }
            header->resizeSection(column, width);
            columnsWidth += width;
        }
        const int missing = columnsWidth - details->viewport()->width();
        if (missing > 0) {
            const int wanted = width() + missing;
            resize(std::min(wanted, widest), height());
            // Where the monitor is too narrow, the names give way.
            const int names = header->sectionSize(0) - (wanted - width());
            header->resizeSection(0, std::max(names, header->sectionSizeHint(0)));
        }
    }

    static QStringList Masks(const QString& filter) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList masks;
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            masks << parts.at(i).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
        return masks;
    }

    QLineEdit* nameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // Qt's save dialog swaps the typed name's extension for the new filter's; the name the user
    // typed stays as it is.
    void keepNameAcrossFilterChanges() {
        auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // An entry is highlighted in the list or made current before Qt handles its activation;
        // the restoring slot runs after Qt's.
        const auto keepName = [this] { nameBeforeFilterChange_ = nameEdit()->text(); };
        connect(types, &QComboBox::highlighted, this, keepName);
        connect(types, &QComboBox::currentIndexChanged, this, keepName);
        connect(types, &QComboBox::activated, this,
                [this] { nameEdit()->setText(nameBeforeFilterChange_); });
    }

    void relabelFilters() {
        auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (types == nullptr) {
            return;
        }
        for (int i = 0; i < types->count() && i < captions_.size(); ++i) {
            types->setItemText(i, captions_.at(i));
        }
    }

    TPicturePreviewPane* pane_;
    QStringList captions_;
    QStringList masks_;
    QString nameBeforeFilterChange_;
};

QString NearestExistingFolder(QString folder) {
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    return folder;
}

} // namespace

QStringList NameFiltersFromFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& mask : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << CaselessPattern(mask.trimmed());
        }
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QPoint PictureDialogPosition(const QRect& monitor, QSize outer) {
    return {monitor.x() + (monitor.width() - outer.width()) / 2,
            monitor.y() + (monitor.height() - outer.height()) / 3};
}

bool TOpenPictureDialog::Execute(QWidget* owner) {
    PictureFileDialog dialog(owner, mode_, Filter);
    if (FileName.isEmpty()) {
        // The process's current folder, which the folder list follows.
        dialog.setDirectory(QDir::currentPath());
    } else {
        // Proposed from the nearest folder that exists, so that confirming the proposal as it
        // stands names the same file even when its own folder is missing.
        const QString folder = NearestExistingFolder(QFileInfo(FileName).absolutePath());
        dialog.setDirectory(folder);
        dialog.selectFile(QDir(folder).relativeFilePath(FileName));
    }
    dialog.setFilterIndex(FilterIndex);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = dialog.selectedFiles().constFirst();
    FilterIndex = dialog.filterIndex();
    return true;
}
