#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

namespace common {
class DocumentList;
}  // namespace common

namespace marlowick {
}

// "Подготовка списка предложений": the documents a sentence list is built
// from, in Marlowick's document list grid ("№", "Файл", "Тип", "Размер") with
// its ".filelist" files and size filler. Unlike Marlowick's list, the columns
// can be dragged into another order but not resized (the commands read the
// cells by their own column, wherever it is shown), there is no context menu,
// the add-files dialog has no filter, clearing leaves the viewer's text alone,
// and a double click shows the document only when it exists, always with its
// line breaks repaired. "Создать список предложений" builds the list on a
// worker thread under the progress dialog and then closes this window, which
// keeps its documents for the next time.
namespace quenmoor {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    void BitBtn4Click();  // "Добавить каталог"
    void BitBtn5Click();  // "Добавить файлы"
    void BitBtn6Click();  // "Удалить из списка", "Удалить файлы из списка"
    void BitBtn3Click();  // "Очистить список"
    void N12Click();      // "Открыть список"
    void N14Click();      // "Сохранить список"
    void N3Click();       // "Закрыть"
    void BitBtn1Click();  // "Создать список предложений", "Список предложений" > "Создать"
    void StringGrid1DblClick();
    void Timer1Timer();   // status bar, every second

    // The build after the save dialog: fileName already has its extension.
    void buildSentenceList(const QString &fileName);
    // The path cells of rows 1..RowCount-1 (the empty list gives one "").
    QStringList documentPaths() const;

    common::DocumentList &documentList() { return *documents_; }

    QMenuBar *MainMenu1;
    QTableWidget *StringGrid1;
    QPushButton *BitBtn4;
    QPushButton *BitBtn5;
    QPushButton *BitBtn6;
    QPushButton *BitBtn3;
    QPushButton *BitBtn1;
    QStatusBar *StatusBar1;
    QLabel *panels[4];
    QTimer *Timer1;

private:
    std::unique_ptr<common::DocumentList> documents_;
};

}  // namespace quenmoor
