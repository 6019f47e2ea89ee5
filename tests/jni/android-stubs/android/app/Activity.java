package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.View;

// An activity's lifecycle as the test drives it; the test's thread is the UI thread.
public class Activity extends Context {
    public boolean finished = false;
    private View content;

    protected void onCreate(Bundle saved) {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onDestroy() {}
    public void onBackPressed() { finish(); }
    public void setContentView(View view) { content = view; }
    public void runOnUiThread(Runnable r) { r.run(); }
    public void finish() { finished = true; }

    public void testCreate() { onCreate(null); onResume(); }
    public void testPause() { onPause(); }
    public void testResume() { onResume(); }
    public void testDestroy() { onPause(); onDestroy(); }
}
