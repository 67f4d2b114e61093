package android.app;

import android.content.Intent;
import jnitest.Journal;

/** A desktop stand-in for the hosting activity: records every intent it is asked to start. */
public class Activity {
    public void startActivity(Intent intent) {
        Journal.add("Activity.startActivity(" + intent.describe() + ")");
    }
}
