#include "setup_window/period_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

QComboBox *named_selector = nullptr;

// A drop-down as screen readers know it (its role, its text as value, "show menu"), with the name
// the program gives it rather than its text.
class NamedSelectorAccessible : public QAccessibleWidget {
  public:
    explicit NamedSelectorAccessible(QComboBox *selector)
        : QAccessibleWidget(selector, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return selector()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.expandable = true;
        st.expanded = selector()->view()->isVisible();
        st.editable = selector()->isEditable();
        return st;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override {
        if (action == showMenuAction()) {
            selector()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // As Qt's own drop-down: the list of choices first, which screen readers browse even while
    // it is folded away, then the entry where the user types.
    int childCount() const override { return selector()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(selector()->view());
        if (index == 1 && selector()->isEditable())
            return QAccessible::queryAccessibleInterface(selector()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr)
            return -1;
        if (child->object() == selector()->view())
            return 0;
        if (selector()->isEditable() && child->object() == selector()->lineEdit())
            return 1;
        return -1;
    }

  private:
    QComboBox *selector() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *selector_interface(const QString &, QObject *object) {
    if (named_selector == nullptr || object != named_selector)
        return nullptr;
    return new NamedSelectorAccessible(named_selector);
}

} // namespace

void name_selector_for_screen_readers(QComboBox *selector) {
    static bool factory_installed = false;
    named_selector = selector;
    if (factory_installed)
        return;
    QAccessible::installFactory(selector_interface);
    factory_installed = true;
}
