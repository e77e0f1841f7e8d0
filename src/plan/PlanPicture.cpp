// The picture attached to a plan element, as the picture panel shows it.
#include <QFileInfo>

#include "plan/PictureText.h"
#include "plan/PlanEditor.h"

namespace plan {

PicturePanelState PlanEditor::picturePanel(const TElem& elem) const {
    PicturePanelState s;
    if (elem.Selected && ShowImage && !elem.ImageFile.isEmpty()) {
        s.pictureVisible = true;
        if (QFileInfo(elem.ImageFile).isFile()) {
            s.file = elem.ImageFile;
        } else {
            s.labelVisible = true;
            s.label = notFoundLabel(texts_, elem.ImageFile);
        }
    }
    return s;
}

bool PlanEditor::imageActionsEnabled() const {
    return ShowImage && CurElem && !CurElem->ImageFile.isEmpty();
}

void PlanEditor::ImageLoaded(const QString& file) {
    if (!CurElem || file.isEmpty()) {
        return;
    }
    CurElem->ImageFile = file;
    CurElem->Modified = true;
    ShowImage = true;
    FormElemSelected(*CurElem);
}

void PlanEditor::ImageCleared() {
    if (!imageActionsEnabled()) {
        return;
    }
    CurElem->ImageFile.clear();
    CurElem->Modified = true;
    FormElemSelected(*CurElem);
}

void PlanEditor::ImageViewed(bool ok, const QString& file) {
    if (!CurElem) {
        return;
    }
    // The viewer's Clear hands back an empty name: that, too, is another name.
    if (ok && file != CurElem->ImageFile) {
        CurElem->ImageFile = file;
        CurElem->Modified = true;
    }
    FormElemSelected(*CurElem);
}

}  // namespace plan
