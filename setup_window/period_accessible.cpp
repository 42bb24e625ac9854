#include "setup_window/period_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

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
