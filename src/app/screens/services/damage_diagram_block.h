#pragma once

#include "models/service_model.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class DamageDiagram;
class QLabel;
class QPushButton;

// The damage diagram of the service forms: the editable diagram, the hint with "Clear All (n)"
// while markers exist, and "Download Diagram", which saves the drawn canvas at three times its
// size as "vehicle_condition_<epoch ms>.png" in the Downloads folder (QStandardPaths, created
// when missing). A saved picture's message stays until closed; its "Open" shows the folder.
//
// Object names for tests: "damageDiagram", "clearMarkersButton", "downloadDiagramButton",
// "diagramHint".
class DamageDiagramBlock : public QWidget {
    Q_OBJECT
public:
    explicit DamageDiagramBlock(QWidget *parent = nullptr);

    DamageDiagram *diagram() const { return m_diagram; }
    const QList<DamageMarker> &markers() const;
    void setMarkers(QList<DamageMarker> markers);
    void setPictureAddress(const QString &address);

    // Writes `png` under `folder` (made when missing) as "vehicle_condition_<epoch ms>.png";
    // the full path, or the reason it could not be written.
    struct Saved {
        QString path;
        QString error;
    };
    static Saved writePicture(const QByteArray &png, const QString &folder);
    // The folder pictures go to: the user's Downloads.
    static QString downloadFolder();

    // Captures, saves and tells the outcome.
    QCoro::Task<> download();

signals:
    void markersChanged();

private:
    void showCounts();

    DamageDiagram *m_diagram = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_download = nullptr;
};
