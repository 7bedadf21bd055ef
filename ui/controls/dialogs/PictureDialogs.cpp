#include "ui/controls/dialogs/PictureDialogs.h"

#include "ui/controls/dialogs/PicturePreviewPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QScreen>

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
            const QMimeType byName =
                names_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
            return byName.comment().isEmpty() ? byName.name() : byName.comment();
        }
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        return info.isSymLink() ? QStringLiteral("Shortcut") : QStringLiteral("Unknown");
    }

private:
    QMimeDatabase names_;
};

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
