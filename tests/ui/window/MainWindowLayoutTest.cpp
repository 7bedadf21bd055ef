// SPDX-License-Identifier: MIT
// The main window's layout and settings as its form resource gives them.
#include "ui/Picture.h"

#include "imaging/Bitmap.h"
#include "tests/ui/window/WindowFixtures.h"
#include "ui/dialogs/PictureDialogs.h"

#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <string>

#include <memory>

using namespace quarnel::ui;

namespace {

using quarnel::test::ClientGeometry;

class MainWindowLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        form = new TForm_Picture;
        form->show();
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
    }

    template <class T = QWidget> static T* Find(const char* name) {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    static TForm_Picture* form;
};

TForm_Picture* MainWindowLayout::form = nullptr;

struct ControlRow {
    const char* Name;
    const char* ClassName;
    const char* Parent;
    QRect Rect; // in the parent's client area
    bool Visible;
};

std::ostream& operator<<(std::ostream& out, const ControlRow& row) {
    return out << row.Name;
}

class MainWindowControls : public MainWindowLayout,
                           public ::testing::WithParamInterface<ControlRow> {};

TEST_P(MainWindowControls, SitWhereTheResourcePutsThem) {
    const ControlRow& row = GetParam();
    const QWidget* widget = Find(row.Name);
    ASSERT_NE(widget, nullptr);
    // The program's own controls by their names, in the interface's namespace.
    const std::string className = widget->metaObject()->className();
    EXPECT_EQ(className.substr(className.rfind(':') + 1), row.ClassName);
    EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.Parent));
    EXPECT_EQ(ClientGeometry(*widget), row.Rect);
    EXPECT_EQ(widget->isVisibleTo(form), row.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Resource, MainWindowControls,
    ::testing::Values(
        ControlRow{"ToolBar1", "TToolBar", "ClientArea", {0, 0, 369, 40}, true},
        ControlRow{"SpeedButton_ShutDown", "TSpeedButton", "ToolBar1", {3, 2, 31, 31}, true},
        ControlRow{"ToolButton5", "QWidget", "ToolBar1", {34, 2, 8, 31}, true},
        ControlRow{"SpeedButton_Ouvrir", "TSpeedButton", "ToolBar1", {42, 2, 31, 31}, true},
        ControlRow{"SpeedButton_Clear", "TSpeedButton", "ToolBar1", {73, 2, 31, 31}, true},
        ControlRow{"SpeedButton_Enreg", "TSpeedButton", "ToolBar1", {104, 2, 31, 31}, true},
        ControlRow{"ToolButton1", "QWidget", "ToolBar1", {135, 2, 8, 31}, true},
        ControlRow{"Help", "QPushButton", "ClientArea", {288, 160, 25, 17}, false},
        ControlRow{"DriveComboBox1", "TDriveComboBox", "ClientArea", {4, 40, 144, 19}, true},
        ControlRow{"DirectoryListBox1", "TDirectoryListBox", "ClientArea", {3, 64, 145, 67}, true},
        ControlRow{"FileListBox1", "TFileListBox", "ClientArea", {3, 136, 145, 73}, true},
        ControlRow{"FilterComboBox1", "TFilterComboBox", "ClientArea", {184, 160, 100, 21}, false},
        ControlRow{"Panel1", "TPanel", "ClientArea", {153, 40, 213, 169}, true},
        ControlRow{"Image", "TImage", "Panel1", {5, 8, 200, 150}, true}),
    [](const auto& row) { return std::string(row.param.Name); });

QStringList* capturedMessages = nullptr;

void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    capturedMessages->append(message);
}

TEST(MainWindowWiring, EveryEventReachesAHandlerOfTheForm) {
    // A connection by name to a missing handler only warns: there must be none.
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    auto form = std::make_unique<TForm_Picture>();
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(MainWindowLayout, WindowSettings) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quarnel Conversor BMP/JPEG"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form_Picture"));
    EXPECT_EQ(Form_Picture, form);
    EXPECT_EQ(form->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->menuBar(), form->MainMenu1);
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(form->acceptDrops());
    EXPECT_EQ(form->width(), 369) << "the client area the toolbar spans";
}

TEST_F(MainWindowLayout, ContentScrollsWhenTheWindowIsSmaller) {
    auto* scroll = qobject_cast<QScrollArea*>(form->centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), form->ClientArea);
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->ClientArea->size(), QSize(369, 213));
    EXPECT_EQ(scroll->size(), form->ClientArea->size()) << "the client area below the menu";
}

TEST_F(MainWindowLayout, Colours) {
    const QColor skyBlue(166, 202, 240);
    for (const char* name : {"DriveComboBox1", "DirectoryListBox1", "FileListBox1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find(name)->palette().color(QPalette::Base), skyBlue);
    }
    EXPECT_EQ(form->Panel1->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_TRUE(form->Panel1->autoFillBackground());
    EXPECT_EQ(form->Panel1->contentsRect().size(), form->Panel1->size() - QSize(4, 4))
        << "a 2-pixel border";
}

TEST_F(MainWindowLayout, BrowserLinksAndSettings) {
    EXPECT_EQ(form->DirectoryListBox1->property("ItemHeight").toInt(), 16);
    EXPECT_EQ(form->FileListBox1->property("ItemHeight").toInt(), 13);
    EXPECT_EQ(form->FileListBox1->property("Mask").toString(), "*.bmp");
    EXPECT_EQ(form->FilterComboBox1->property("Filter").toString(), "Ficheiros BMP (*.bmp)|*.bmp");
    EXPECT_EQ(form->Help->text(), "Help");
    EXPECT_EQ(form->Help->property("HelpContext").toInt(), 1);
}

TEST_F(MainWindowLayout, PreviewSettings) {
    EXPECT_TRUE(form->Image->center());
    EXPECT_TRUE(form->Image->proportional());
    EXPECT_FALSE(form->Image->stretch());
    EXPECT_EQ(form->Image->Picture().Graphic(), nullptr) << "the preview starts empty";
}

TEST_F(MainWindowLayout, PictureDialogsWithTheirStoredFilters) {
    ASSERT_NE(form->OpenPictureDialog1, nullptr);
    ASSERT_NE(form->SavePictureDlg, nullptr);
    EXPECT_EQ(form->OpenPictureDialog1->Filter, "Mapas de Bits (*.bmp)|*.bmp");
    EXPECT_EQ(form->SavePictureDlg->Filter,
              "Ficheiro de imagem JPEG (*.jpg)|*.jpg|Ficheiro de imagem JPEG (*.jpeg)|*.jpeg");
}

struct ButtonRow {
    const char* Name;
    const char* Hint;
};

TEST_F(MainWindowLayout, SpeedButtonsShowGlyphsAndHints) {
    for (const ButtonRow& row :
         {ButtonRow{"SpeedButton_ShutDown", "Sair"}, ButtonRow{"SpeedButton_Ouvrir", "Abrir BMP"},
          ButtonRow{"SpeedButton_Clear", "Fechar imagem"},
          ButtonRow{"SpeedButton_Enreg", "Guardar JPEG"}}) {
        SCOPED_TRACE(row.Name);
        const auto* button = Find<TSpeedButton>(row.Name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.Hint));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->glyph().size(), QSize(22, 22));
        EXPECT_EQ(qAlpha(button->glyph().pixel(0, 21)), 0) << "bottom-left colour transparent";
        EXPECT_EQ(qAlpha(button->glyph().pixel(11, 11)), 255);
    }
    EXPECT_EQ(form->ToolBar1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->Panel1->focusPolicy(), Qt::NoFocus);
}

struct MenuRow {
    const char* Name;
    const char* Menu;
    const char* Text; // after the automatic accelerators
    bool Glyph;
    const char* Shortcut;
};

TEST_F(MainWindowLayout, MenuItemsInOrder) {
    const MenuRow rows[] = {
        {"Ouvrir1", "Image1", "&Abrir BMP", true, ""},
        {"Enregistrersous1", "Image1", "&Guardar JPEG...", true, ""},
        {"N1", "Image1", "", false, ""},
        {"Quitter1", "Image1", "&Sair", true, ""},
        {"Clear1", "Image2", "&Fechar", true, "Esc"},
        {"AideSaltera1", "Aide1", "&Ajuda Quarnel", true, ""},
        {"N2", "Aide1", "", false, ""},
        {"Apropos1", "Aide1", "A&cerca de...", true, ""},
    };
    std::map<QString, QList<QAction*>> remaining;
    for (const char* menu : {"Image1", "Image2", "Aide1"}) {
        remaining[menu] = Find<QMenu>(menu)->actions();
    }
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.Name);
        QList<QAction*>& items = remaining[row.Menu];
        ASSERT_FALSE(items.isEmpty());
        const QAction* item = items.takeFirst();
        EXPECT_EQ(item->objectName(), QLatin1String(row.Name));
        EXPECT_EQ(item->text(), QString::fromUtf8(row.Text));
        EXPECT_EQ(item->isSeparator(), row.Text[0] == '\0');
        EXPECT_EQ(!item->icon().isNull(), row.Glyph);
        if (row.Glyph) {
            EXPECT_EQ(item->icon().availableSizes(), QList<QSize>{QSize(16, 16)});
        }
        EXPECT_EQ(item->shortcut().toString(), QLatin1String(row.Shortcut));
        EXPECT_EQ(item->property("HelpContext").toInt(), item->isSeparator() ? 0 : 1);
    }
    for (const auto& [menu, items] : remaining) {
        EXPECT_TRUE(items.isEmpty()) << menu.toStdString() << " has more items";
    }
}

TEST_F(MainWindowLayout, TopLevelMenus) {
    QStringList titles;
    for (const QAction* top : form->MainMenu1->actions()) {
        titles.append(top->text());
        EXPECT_FALSE(top->property("HelpContext").isValid());
    }
    EXPECT_EQ(titles, (QStringList{"&Ficheiro", "&Imagem", "&Ajuda"}));
}

TEST_F(MainWindowLayout, MenuGlyphsShrinkToSixteenWithTheKeyColourTransparent) {
    const QImage glyph = form->Apropos1->icon().pixmap(16, 16).toImage();
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(glyph.pixel(0, 15)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(8, 8)), 255);
}

} // namespace
