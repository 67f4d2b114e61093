#pragma once
// The share button's behaviour: hands the invitation and the store link to the Android
// share sheet, at the end of the frame of the click.
#include <string>

#include "platform/scene_object.h"

namespace nb {

class socioshare final : public Behaviour {
public:
    static constexpr const char* kSubject =
        "Hey I am playing this awesome new game called Numblaze,do give it try and enjoy \n";

    socioshare();
    std::string_view className() const override { return "socioshare"; }
    void awake() override;
    void OnAndroidTextSharingClick();

    const std::string& subject() const { return subject_; }
    const std::string& body() const { return body_; }

private:
    void ShareAndroidText();

    std::string subject_ = kSubject;
    std::string body_;  // the store link, from the settings
};

}  // namespace nb
