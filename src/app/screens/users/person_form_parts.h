#pragma once

#include "screens/users/person_form_screen.h"

#include <optional>

// The rows, sent keys and starting values the person forms have in common; each form adds what
// is its own around them.
namespace PersonFormParts {

// "PERSONAL INFORMATION" over the two name inputs: every person form opens so.
inline QList<PersonFormRow> nameRows() {
    using F = PersonField;
    return {
        PersonFormRow::section("PERSONAL INFORMATION", "user"),
        PersonFormRow::pair(personInput(F::FirstName, "First Name *").required("Enter First Name"),
                            personInput(F::LastName, "Last Name *").required("Enter Last Name")),
    };
}

// The staff account rows of accountants, support staff and branch administrators: gender beside
// an e-mail that must hold an "@", the two passwords (named plainly when editing), then the
// mobile number beside the branch, the date of birth (with `dobHint`) beside the display name,
// the landline beside the picture. `dashedDob`: the date of birth goes with "-" for "/".
inline QList<PersonFormRow> staffAccountRows(bool tenDigitMobile, const QString &dobHint,
                                             bool dashedDob) {
    using F = PersonField;
    PersonInput mobile = personInput(F::Mobile, "Mobile No. *").required("Enter Mobile No.");
    if (tenDigitMobile)
        mobile = mobile.exactly(10, "Must be exactly 10 digits");
    const PersonInput dob = personInput(F::Dob, "Date of Birth").withHint(dobHint);
    return {
        PersonFormRow::pair(personInput(F::Gender, "Gender"),
                            personInput(F::Email, "Email *")
                                .required("Enter Email")
                                .holding(QLatin1Char('@'), "Enter valid email")),
        PersonFormRow::pair(personInput(F::Password, "Password *")
                                .whenEditing("Password")
                                .requiredWhenAdding("Enter Password"),
                            personInput(F::ConfirmPassword, "Confirm Password *")
                                .whenEditing("Confirm Password")
                                .requiredWhenAdding("Confirm Password")),
        PersonFormRow::pair(std::move(mobile),
                            personInput(F::Branch, "Branch *").required("Select Branch")),
        PersonFormRow::pair(dashedDob ? dashedInput(dob) : dob,
                            personInput(F::DisplayName, "Display Name")),
        PersonFormRow::pair(personInput(F::Landline, "Landline No."),
                            personInput(F::Image, "Image")),
    };
}

// "ADDRESS": country and state, town and address: every person form closes so.
inline QList<PersonFormRow> addressRows() {
    using F = PersonField;
    return {
        PersonFormRow::section("ADDRESS", "map-pin"),
        PersonFormRow::pair(personInput(F::Country, "Country *").required("Select Country"),
                            personInput(F::State, "State")),
        PersonFormRow::pair(personInput(F::City, "Town/City"),
                            personInput(F::Address, "Address *").required("Enter Address")),
    };
}

inline QString textOf(const QString &text) {
    return text;
}
inline QString textOf(const std::optional<QString> &text) {
    return text.value_or(QString());
}

// The starting values every person record gives its form: id, names, e-mail, mobile, date of
// birth, display name, landline, address, gender and place, and the branch id when it has one.
template <class Person> PersonFormValues valuesOfPerson(const Person &p) {
    PersonFormValues v;
    v.id = p.id;
    v.texts = {
        {PersonField::FirstName, p.firstName},
        {PersonField::LastName, p.lastName},
        {PersonField::Email, p.email},
        {PersonField::Mobile, p.mobile},
        {PersonField::Dob, textOf(p.dob)},
        {PersonField::DisplayName, textOf(p.displayName)},
        {PersonField::Landline, textOf(p.landlineNo)},
        {PersonField::Address, textOf(p.address)},
    };
    v.gender = PersonFormValues::genderCode(p.gender);
    v.countryId = p.countryId;
    v.stateId = p.stateId;
    v.cityId = p.cityId;
    return v;
}

} // namespace PersonFormParts
