#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace output::ui {

class ImageBox;

// The image viewer: shows one picture file, lets the user scale it, load another
// file or clear it. The caller sets FileName, shows the window modally and on OK takes
// FileName back. The window lives for the run: its options and scale stay from one
// showing to the next; the picture is read again at every showing.
class TImageBoxForm : public QDialog {
    Q_OBJECT
public:
    using TextFn = std::function<QString(const QString& key)>;
    explicit TImageBoxForm(const TextFn& text, QWidget* parent = nullptr);

    // The viewer of the run, made on first use under `parent`'s window.
    static TImageBoxForm& shared(QWidget* parent, const TextFn& text);

    // The file shown; empty means no picture.
    QString FileName;
    // True while the window copies the box's state into its controls.
    bool Updating = false;

    // Reads the file into the box; on failure tells the user and keeps the picture and
    // FileName as they were. False when it failed.
    bool LoadImage(const QString& file);
    // Empties the box and FileName.
    void ClearImage();
    // The box takes the check boxes' options (unless Updating).
    void ApplyOptions();
    // The track bar and LabelScale follow the box's scale; ShowFitState first ticks
    // chkFit as the box fits.
    void ShowScale();
    void ShowFitState();
    // The box's label: "size: w x h" and "scale: n%".
    void ShowLabel();

    // The error box of a file that could not be read (a message box by default; tests
    // answer in its place).
    std::function<void(const QString& message)> errorBox;
    // Answers the picture-open dialog (a file dialog by default; empty when cancelled).
    std::function<QString()> choosePicture;

    QWidget* Panel1;
    QPushButton* btnLoad;
    QGroupBox* GroupBox1;
    QCheckBox* chkFit;
    QCheckBox* chkFitOnlyBig;
    QCheckBox* chkCenter;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* LabelScale;
    QSlider* TrackBar1;
    QCheckBox* chkKeepPos;
    QPushButton* btnOk;
    QPushButton* btnClear;
    QPushButton* btnClose;
    ImageBox* Box;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void setTexts();
    QString text(const char* key) const;
    QString pickFile();

    TextFn text_;
};

// Shows `file` in the viewer of the run; the name it closed on with OK when that
// differs from `file`, nothing on Cancel or when unchanged.
std::optional<QString> viewPicture(QWidget* parent, const TImageBoxForm::TextFn& text,
                                   const QString& file);

}  // namespace output::ui
