#pragma once

#include "models/email_template_model.h"
#include "records/lists/record_list_page.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

class AppTextField;
class EmailTemplateProvider;
class QRadioButton;
class RecordFormFrame;

// What the user typed into one template's editors; kept by the page while it is open, across
// reloads, until the template leaves the list.
struct TemplateDraft {
    QString subject;
    QString sender;
    QString body;
    bool isSend = false;
};

// One template's editors in a side panel: "Email Subject *", "Sender email *", the title and
// " Template *" (6 lines), the variables it may use, "Is Send" Enable / Disable and "Save". A save
// sends the trimmed texts; on success the panel closes with green "Template saved successfully",
// else it stays with the typed text and shows "Failed to save template".
//
// Object names: "templatePanel", "templateSubject", "templateSender", "templateBody",
// "templateVariables", "templateEnable", "templateDisable", "saveButton".
class EmailTemplatePanel : public QWidget {
    Q_OBJECT
public:
    EmailTemplatePanel(EmailTemplateModel model, std::shared_ptr<TemplateDraft> draft,
                       QWidget *parent = nullptr);

    QCoro::Task<> save();

private:
    EmailTemplateModel m_model;
    std::shared_ptr<TemplateDraft> m_draft;
    RecordFormFrame *m_frame = nullptr;
};

// The page of "/email-templates": the templates in rows (title, subject and whether the mail is
// sent) in the card "Email Templates Configuration"; a tap opens the template's editors, made the
// first time its panel opens and kept while the page is open.
//
// Object names: "emailTemplatesScreen", the frame's (see record_list_page.h).
class EmailTemplatesScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit EmailTemplatesScreen(QWidget *parent = nullptr);

    static RecordListKind listKind();

    // The template's draft, made from it the first time.
    std::shared_ptr<TemplateDraft> draftFor(const EmailTemplateModel &model);
    int draftCount() const { return int(m_drafts.size()); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dropRemovedDrafts();

    QHash<QString, std::shared_ptr<TemplateDraft>> m_drafts;
    QPointer<EmailTemplateProvider> m_templates;
};
