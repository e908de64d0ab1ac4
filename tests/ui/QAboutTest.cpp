/*
 * Builds the about dialog once the web host is set, then checks its version, link and size, and
 * that its button accepts and hides it.
 */
#include "ui/QAbout.h"

#include "ui_QAbout.h"

#include "web/WebHost.h"

#include <gtest/gtest.h>

TEST(QAbout, ShowsTheVersionAsBetaAndTheServiceAddressAsALink)
{
    setWebHost(QStringLiteral("127.0.0.1:18731"));
    QAbout about;
    EXPECT_EQ(about.form()->_lbVersion->text(), QStringLiteral("2.0.9.1 beta"));
    EXPECT_TRUE(about.form()->label_4->openExternalLinks());
    EXPECT_TRUE(about.form()->label_4->text().contains(QStringLiteral("href=\"http://127.0.0.1:18731\"")));
    EXPECT_EQ(about.size(), QSize(300, 210));

    about.show();
    about.form()->pushButton->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}
