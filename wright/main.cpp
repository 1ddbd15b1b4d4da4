// wright: the suite's files from the command line. Pictures are drawn by the editors' own canvas,
// headless: no display is needed.
#include "canvas.h"
#include "commands.h"
#include "fileerror.h"
#include "qtarguments.h"
#include "safefile.h"
#include "style.h"

#include <QApplication>
#include <QBuffer>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

class CanvasPictures : public wright::cli::PictureWriter {
public:
    CanvasPictures(int argc, char** argv) : arguments_(argc, argv) {}

    void WritePng(const wright::cli::Picture& picture, const std::string& path) override {
        StartQt();
        wright::Canvas canvas;
        canvas.resize(picture.size.width, picture.size.height);
        for (const std::string& failed : canvas.Execute(picture.drawing))
            std::cerr << "wright: the picture \"" << failed << "\" cannot be loaded; it is left out\n";
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!canvas.Image().save(&buffer, "PNG"))
            throw wright::FileError("Cannot save \"" + path + "\": the picture could not be encoded as PNG.");
        wright::WriteFileSafely(path, bytes.toStdString());
    }

private:
    // Qt comes up only for a picture; without a chosen platform it draws offscreen.
    void StartQt() {
        if (app_)
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's notes about its own set-up (a runtime folder, a platform) mean nothing to a user here.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::cerr << "wright: " << text.toStdString() << "\n";
        });
        app_ = std::make_unique<QApplication>(arguments_.argc, arguments_.argv);
        wright::ApplyEditorStyle(*app_);
    }

    wright::QtArguments arguments_;
    std::unique_ptr<QApplication> app_;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CanvasPictures pictures(argc, argv);
    int status = wright::cli::RunWright(args, std::cout, std::cerr, pictures);
    std::cout.flush();
    return status;
}
