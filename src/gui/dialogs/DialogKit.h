#pragma once
// Pieces every dialog over a core dialog model shares: texts, the OK/Cancel row and the layout
// that sizes the dialog to its contents.
#include <QHBoxLayout>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

struct COkCancel {
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QHBoxLayout* m_pRow = nullptr;
};

// OK (default button, object name "ok") and Cancel ("cancel"), right-aligned in one row.
COkCancel MakeOkCancel(QDialog& dialog, const std::string& okText, const std::string& cancelText);

// The dialog's layout: the contents, a gap, then the button row; the dialog keeps the size the
// contents need (no text is clipped and nothing stretches).
void LayOutDialog(QDialog& dialog, QLayout* contents, QLayout* buttons);
// The same with single widgets as contents, one under the other.
void LayOutDialog(QDialog& dialog, std::initializer_list<QWidget*> contents, QLayout* buttons);

// A field of a dialog with its object name (tests find it by that name) and a width for numbers.
QLineEdit* FieldEdit(QWidget* parent, const char* name, const std::string& text, bool bReadOnly = false);
// Mirrors a field's typing into its model: filter takes the text typed and returns what the model
// kept; a refused text is replaced in the field by that.
void BindFilter(QLineEdit* edit, std::function<std::string(const std::string&)> filter);
// A label, with the field it names (its buddy) and an object name when given.
QLabel* FieldLabel(QWidget* parent, const std::string& text, QWidget* buddy = nullptr, const char* name = nullptr);

// The focus-leave checks of a dialog's fields. When a watched field loses the focus within its
// window, leave(field, bToCancel) runs (bToCancel: the focus goes to Cancel); when it returns false
// the field takes the focus back, and a click on OK that was starting does not count. Another
// window taking over (a message box, another program) does not leave the field.
class CFieldLeaveWatcher : public QObject {
public:
    using FLeave = std::function<bool(QLineEdit* field, bool bToCancel)>;
    CFieldLeaveWatcher(QPushButton* ok, QPushButton* cancel, FLeave leave, QObject* parent);
    void Watch(std::initializer_list<QLineEdit*> fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    FLeave m_leave;
    bool m_bSwallowOkPress = false;
};

// A read-only list of whole rows, one selectable at a time, its columns sharing the width.
void SetUpRowTable(QTableWidget& table, const std::vector<std::string>& heads);
