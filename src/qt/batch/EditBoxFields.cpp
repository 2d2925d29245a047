/*
 * Pairs each batch field with its edit box and the bytes last written to it. A read returns those
 * bytes while the widget still shows exactly what writing left there, and the widget's decoded
 * text once it differs.
 */
#include "qt/batch/EditBoxFields.h"

#include "qt/common/Codec.h"

#include <QLineEdit>

EditBoxFields::EditBoxFields(QLineEdit* folder, QLineEdit* type, QLineEdit* parameter,
                             QLineEdit* content) {
    box(BatchField::Folder).widget = folder;
    box(BatchField::Type).widget = type;
    box(BatchField::Parameter).widget = parameter;
    box(BatchField::Content).widget = content;
}

Text EditBoxFields::read(BatchField field) {
    Box& target = box(field);
    const QString current = target.widget->text();
    // Comparing with the shown text, not with a decoding of the bytes, treats a lossy or cut
    // display as unchanged.
    if (target.holdsBytes && current == target.shown) {
        return target.bytes;
    }
    target.holdsBytes = false;
    return fromQt(current);
}

void EditBoxFields::write(BatchField field, const Text& text) {
    Box& target = box(field);
    target.widget->setText(toQt(text));
    target.bytes = text;
    target.shown = target.widget->text();
    target.holdsBytes = true;
}
