/*
 * Turns the omr-read command line into a Config, then reads each listed picture through a single
 * SheetReader and writes one JSON object per line to the output. parse walks the arguments once,
 * filling the reader's settings, the annotate folder and the file list. run builds the reader from
 * config.reader and calls readFile for each file in the order given. readFile loads the picture,
 * reads it and, when asked, writes the painted sheet view as a PNG. Only a load failure raises the
 * exit status to 1; a failed PNG write yields a message, not a failed status.
 */
#include "OmrReadCommand.h"

#include "FileNameBytes.h"
#include "ImageFileLoader.h"
#include "SheetResultJson.h"

#include <QDir>
#include <QFileInfo>
#include <opencv2/imgcodecs.hpp>

namespace {

// Consumes the option at i and the value after it, leaving i on the value so the caller's loop
// resumes after it; on failure `value` is untouched. Example: "--min 40" with i at "--min" stores
// 40 and moves i one step on. `error` must not be null; parse guarantees this.
bool takeInt(const QStringList& args, int& i, int& value, QString* error) {
    const QString name = args.at(i);
    if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    bool ok = false;
    const int v = args.at(++i).toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("%1: not a whole number: %2").arg(name, args.at(i));
        return false;
    }
    value = v;
    return true;
}

} // namespace

QString OmrReadCommand::usage() {
    return QStringLiteral(
        "usage: omr-read --family ktt|ygs|yks [--min N] [--diff N] [--dx N] [--dy N]\n"
        "                [--contrast N] [--annotate DIR] [--plain-crop] [--no-gate] FILE...\n");
}

bool OmrReadCommand::parse(const QStringList& args, Config& config, QString* error) {
    // With a null `error`, points it at a local string so every later branch, and takeInt, can
    // assign without a check.
    QString dummy;
    if (!error)
        error = &dummy;
    bool haveFamily = false;
    // Starts at 1 because args[0] is the program name.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--family")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("--family needs ktt, ygs or yks");
                return false;
            }
            // An empty optional means the name is not a known family.
            const auto family = examFamilyFromName(args.at(++i));
            if (!family) {
                *error = QStringLiteral("unknown family: %1").arg(args.at(i));
                return false;
            }
            config.reader.normaliser.family = *family;
            haveFamily = true;
        } else if (a == QLatin1String("--min")) {
            if (!takeInt(args, i, config.reader.settings.minimum, error))
                return false;
        } else if (a == QLatin1String("--diff")) {
            if (!takeInt(args, i, config.reader.settings.difference, error))
                return false;
        } else if (a == QLatin1String("--dx")) {
            if (!takeInt(args, i, config.reader.settings.dx, error))
                return false;
        } else if (a == QLatin1String("--dy")) {
            if (!takeInt(args, i, config.reader.settings.dy, error))
                return false;
        } else if (a == QLatin1String("--contrast")) {
            if (!takeInt(args, i, config.reader.normaliser.contrast, error))
                return false;
        } else if (a == QLatin1String("--annotate")) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("--annotate needs a folder");
                return false;
            }
            config.annotateDir = args.at(++i);
        } else if (a == QLatin1String("--plain-crop")) {
            config.reader.normaliser.plainCrop = true;
        } else if (a == QLatin1String("--no-gate")) {
            // Turns off both the normaliser's confidence gate and the reader's gate.
            config.reader.normaliser.confidenceGate = false;
            config.reader.gate.enabled = false;
        } else if (a == QLatin1String("--")) {
            for (++i; i < args.size(); ++i)
                config.files.append(args.at(i));
        } else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option: %1").arg(a);
            return false;
        } else {
            // Any other argument is a file, so options and files can be mixed in any order.
            config.files.append(a);
        }
    }
    // Checked after the loop, so --family may come anywhere; when it is repeated, the last one
    // counts.
    if (!haveFamily) {
        *error = QStringLiteral("--family is required");
        return false;
    }
    if (config.files.isEmpty()) {
        *error = QStringLiteral("no files given");
        return false;
    }
    return true;
}

QJsonObject OmrReadCommand::readFile(const SheetReader& reader, const QString& file,
                                     const QString& annotateDir, bool* failed, QString* message) {
    *failed = false;
    // Bytes of the name that are not UTF-8 are shown as "\xNN"; the file opens by its bytes.
    const QString shown = FileNameBytes::printable(file);
    const ImageFileLoader::Result loaded = ImageFileLoader::read(file);
    // A load failure sets `failed`, puts the loader's text in `message` and returns an error
    // object that also carries the loader's failure code.
    if (!loaded.ok()) {
        *failed = true;
        *message = QStringLiteral("%1: %2").arg(shown, loaded.text());
        QJsonObject o = SheetResultJson::errorJson(shown, loaded.text());
        o.insert(QStringLiteral("failure"), loaded.code());
        return o;
    }
    SheetReadResult result = reader.read(loaded.image);
    // Annotates only when a folder was given and the reader produced a non-empty sheet view.
    if (!annotateDir.isEmpty() && !result.sheet.view.empty()) {
        QDir dir(annotateDir);
        // Creates the annotate folder and its parents. On failure only a message is set, and the
        // sheet's result is still returned.
        if (dir.mkpath(QStringLiteral("."))) {
            // Only the file's own name, so the picture always lands inside the folder.
            const QString name = QFileInfo(file).completeBaseName() + QStringLiteral(".png");
            const QString target = dir.filePath(name);
            const QString shownTarget = FileNameBytes::printable(target);
            try {
                // Both a false return and a thrown cv::Exception give the same message. The path
                // goes to OpenCV as the name's raw bytes.
                if (!cv::imwrite(FileNameBytes::toBytes(target).toStdString(), result.sheet.view))
                    *message = QStringLiteral("%1: cannot write %2").arg(shown, shownTarget);
            } catch (const cv::Exception&) {
                *message = QStringLiteral("%1: cannot write %2").arg(shown, shownTarget);
            }
        } else {
            *message = QStringLiteral("cannot create folder %1").arg(annotateDir);
        }
    }
    return SheetResultJson::toJson(shown, result);
}

int OmrReadCommand::run(const Config& config, std::FILE* out, std::FILE* err) {
    // One reader, built once from the options, serves every file.
    const SheetReader reader(config.reader);
    int status = 0;
    for (const QString& file : config.files) {
        bool failed = false;
        QString message;
        const QJsonObject o = readFile(reader, file, config.annotateDir, &failed, &message);
        // The file's message goes to err before its JSON line goes to out.
        if (!message.isEmpty())
            std::fprintf(err, "omr-read: %s\n", message.toLocal8Bit().constData());
        if (failed)
            status = 1;
        // Each result is written as raw bytes plus a newline and flushed at once, so whatever
        // reads `out` gets each file's line as soon as it is done.
        const QByteArray line = SheetResultJson::line(o);
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    return status;
}
