package android.app;

import android.content.Context;
import android.content.DialogInterface;
import java.util.ArrayList;
import java.util.List;

// Message boxes: the test reads what was shown.
public class AlertDialog implements DialogInterface {
    public static final List<String> shown = new ArrayList<>();

    public static class Builder {
        private String title = "", message = "";
        public Builder(Context context) {}
        public Builder setTitle(CharSequence t) { title = String.valueOf(t); return this; }
        public Builder setMessage(CharSequence m) { message = String.valueOf(m); return this; }
        public Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener listener) { return this; }
        public AlertDialog show() {
            synchronized (shown) { shown.add(title + ": " + message); }
            return new AlertDialog();
        }
    }
}
