// The demo UI driven like a player would: taps raise the counter and fill the bar, typing a
// name and pressing Return greets it.
#include <gtest/gtest.h>

#include "UiDemo.h"
#include "UiTestKit.h"
#include "engine/ui/InputField.h"

namespace uitest {
namespace {

TEST_F(UiTest, TheDemoCountsTapsFillsTheBarAndGreetsByName) {
    uidemo::UiDemo demo;
    uidemo::BuildUiDemo(demo);
    Frame();
    Vector2 button = demo.raiseButton->rectTransform()->screenRect().center();
    EXPECT_NEAR(button.x, 540, 0.01f);
    EXPECT_NEAR(button.y, 960 + 200, 0.01f);

    for (int i = 0; i < 3; ++i) Tap(button);
    EXPECT_EQ(demo.count, 3);
    EXPECT_EQ(demo.counterLabel->text, "Count: 3");
    EXPECT_FLOAT_EQ(demo.fillBar->fillAmount, 0.3f);

    Tap({540, 960 - 60});  // the bar is not a button
    EXPECT_EQ(demo.count, 3);

    Tap(demo.nameField->rectTransform()->screenRect().center());
    Type("Ahab");
    Key(KeyCode::Return);
    EXPECT_EQ(demo.greeting->text, "Ahoy, Ahab!");
    EXPECT_TRUE(ui->WasDrawn(demo.greeting));
    EXPECT_TRUE(ui->WasDrawn(demo.fillBar));

    for (int i = 0; i < 20; ++i) Tap(button);
    EXPECT_FLOAT_EQ(demo.fillBar->fillAmount, 1.0f);  // full, not over
}

}  // namespace
}  // namespace uitest
