/*
 * Writes and reads output-properties files. SaveProperties builds the whole text in memory: a
 * quoted header, then a name, value and index line for each control in control order.
 * LoadProperties decodes the file into lines, checks the header, and reads three lines at a time.
 * readField turns each line into a typed field, findControl resolves the name and index, and apply
 * keeps only values the control's kind accepts. Values are written in the forms readField types
 * back: numbers bare, texts quoted, options as the two fixed words, and Null as the index of a
 * single control.
 */
#include "output/OutputPropertiesFile.h"

#include "output/OutputSettings.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileReplace.h"

#include <QFile>
#include <QStringDecoder>
#include <limits>
#include <optional>

using OutputControls::Control;
using OutputControls::Kind;

namespace {

const QString Header = QStringLiteral("Vellumor output properties file 1.0");
const QString Null = QStringLiteral("#NULL#");
const QString True = QStringLiteral("#TRUE#");
const QString False = QStringLiteral("#FALSE#");

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString writtenValue(const OutputSettings &settings, Control control, int index)
{
    switch (OutputControls::info(control).kind) {
    case Kind::Check:
        return QString::number(settings.check(control, index));
    case Kind::Option:
        return settings.option(control, index) ? True : False;
    case Kind::Text:
        return quoted(settings.text(control, index));
    case Kind::Combo: {
        // A size typed by hand is kept as its text; an older reader passes
        // it over as a value the box refuses.
        const int position = settings.comboPosition(control, index);
        const QString text = settings.comboText(control, index);
        // A position of 0 or more is written as a number, and so is -1 with empty text. A negative
        // position with text is written quoted: position -1 with text "13" gives "\"13\"", which
        // the reader types as Text.
        return position >= 0 || text.isEmpty() ? QString::number(position) : quoted(text);
    }
    case Kind::Colour:
        return QString::number(settings.colour(control, index));
    }
    return {};
}

// One field of a record as the reader types it.
struct Field
{
    enum Type { Nothing, Boolean, Number, Text } type = Nothing;
    qint64 number = 0;
    bool boolean = false;
    QString text;
};

// A quoted field runs from its first to the last double quote of its line,
// so a quote inside a text survives; a bare field is its trimmed line.
Field readField(const QString &line)
{
    Field field;
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'"')) {
        const qsizetype last = trimmed.lastIndexOf(u'"');
        field.type = Field::Text;
        // With last > 0 the text ends at the final quote, so "a "b" c" reads as a "b" c. A lone
        // quote (last is 0) or a missing closing quote keeps the rest from the first character on.
        field.text = last > 0 ? trimmed.mid(1, last - 1) : trimmed.mid(1);
        return field;
    }
    field.text = trimmed;
    if (trimmed == Null)
        return field;
    if (trimmed == True || trimmed == False) {
        field.type = Field::Boolean;
        field.boolean = trimmed == True;
        return field;
    }
    bool isNumber = false;
    field.number = trimmed.toLongLong(&isNumber);
    field.type = isNumber ? Field::Number : Field::Text;
    return field;
}

// The line as UTF-8, or, when it is not, as Windows-1252.
QString decodeLine(const QByteArray &bytes)
{
    // Stateless decodes each line on its own, so hasError reports on this line alone. When the
    // Windows-1252 codec is unavailable, Latin-1 decodes the line instead.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows.decode(bytes)) : QString::fromLatin1(bytes);
}

std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    // A UTF-8 byte-order mark would otherwise become part of the header line and fail the header
    // test.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    QList<QByteArray> rawLines = content.split('\n');
    // split leaves an empty element after a final line feed; dropping it keeps the record count
    // right.
    if (content.endsWith('\n'))
        rawLines.removeLast();
    QStringList lines;
    for (QByteArray &raw : rawLines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines << decodeLine(raw);
    }
    return lines;
}

bool indexMatches(Control control, const Field &index)
{
    if (!OutputControls::info(control).indexed)
        return true;
    // Only slots 0 to 3 that the control has, the same range SaveProperties writes.
    return index.type == Field::Number && index.number >= 0 && index.number < 4
           && OutputControls::has(control, int(index.number));
}

std::optional<Control> findControl(const QString &name, const Field &index)
{
    const std::optional<Control> control = OutputControls::find(name);
    if (control && indexMatches(*control, index))
        return control;
    return std::nullopt;
}

// Sets the control as the dialog would take the value; a value the control
// refuses leaves it as it was.
void apply(OutputSettings &settings, Control control, int index, const Field &value)
{
    const bool number = value.type == Field::Number;
    switch (OutputControls::info(control).kind) {
    case Kind::Check:
        if (number && value.number >= 0 && value.number <= 2)
            settings.setCheck(control, index, int(value.number));
        break;
    case Kind::Option:
        if (value.type == Field::Boolean)
            settings.setOption(control, index, value.boolean);
        break;
    case Kind::Text:
        if (number || value.type == Field::Text)
            settings.setText(control, index, value.text);
        break;
    case Kind::Combo:
        // -1 is accepted as no selection. The upper bound keeps the int cast exact.
        if (number && value.number >= -1 && value.number <= std::numeric_limits<int>::max())
            settings.setComboPosition(control, index, int(value.number));
        else if (value.type == Field::Text && OutputSettings::isEditable(control))
            settings.setComboText(control, index, value.text);
        break;
    case Kind::Colour:
        if (number && value.number >= std::numeric_limits<qint32>::min()
            && value.number <= std::numeric_limits<qint32>::max())
            settings.setColour(control, index, qint32(value.number));
        break;
    }
}

} // namespace

namespace OutputPropertiesFile {

bool SaveProperties(const OutputSettings &settings, const QString &path, QString *error)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = quoted(Header) + lineEnd;
    const auto record = [&](const OutputControls::Info &info, int index, const QString &writtenIndex) {
        text += QString::fromUtf16(info.name) + lineEnd + writtenValue(settings, info.id, index) + lineEnd
                + writtenIndex + lineEnd;
    };
    for (const OutputControls::Info &info : OutputControls::all()) {
        if (!info.indexed) {
            record(info, OutputSettings::Single, Null);
            continue;
        }
        for (int index = 0; index < 4; ++index) {
            if (OutputControls::has(info.id, index))
                record(info, index, QString::number(index));
        }
    }
    // The text is encoded as UTF-8 once and handed to FileReplace whole.
    return FileReplace::replace(path, text.toUtf8(), error);
}

void LoadProperties(OutputSettings &settings, const QString &path, const QString &programDescription)
{
    if (!QFile::exists(path))
        return;
    const std::optional<QStringList> lines = readLines(path);
    // readField strips the quotes, so the header matches whether it is quoted or bare.
    if (!lines || lines->isEmpty() || readField(lines->first()).text != Header) {
        dialogs().msgBox(QStringLiteral("File is not a ") + programDescription + QStringLiteral(" Data File"),
                         Dialogs::OKOnly | Dialogs::Exclamation, QStringLiteral("Error reading file"));
        return;
    }
    // A record cut short at the end of the file is passed over.
    for (qsizetype line = 1; line + 2 < lines->size(); line += 3) {
        const Field index = readField(lines->at(line + 2));
        const std::optional<Control> control = findControl(lines->at(line), index);
        if (control) {
            // The cast is exact because indexMatches has already held an indexed control's index
            // to 0 to 3.
            const int key = OutputControls::info(*control).indexed ? int(index.number) : OutputSettings::Single;
            apply(settings, *control, key, readField(lines->at(line + 1)));
        }
    }
}

} // namespace OutputPropertiesFile
