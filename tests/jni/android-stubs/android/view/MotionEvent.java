package android.view;

// A touch event with one or more pointers; the action index says which pointer went down or up.
public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;
    public static final int ACTION_POINTER_INDEX_SHIFT = 8;
    private final int action;
    private final int[] ids;
    private final float[] xs, ys;

    private MotionEvent(int action, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.ids = ids;
        this.xs = xs;
        this.ys = ys;
    }

    public static MotionEvent obtain(long downTime, long eventTime, int action, float x, float y, int metaState) {
        return new MotionEvent(action, new int[] {0}, new float[] {x}, new float[] {y});
    }

    // The test's way to several pointers (the SDK takes PointerProperties and PointerCoords arrays).
    public static MotionEvent testObtain(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        return new MotionEvent(action | (actionIndex << ACTION_POINTER_INDEX_SHIFT), ids, xs, ys);
    }

    public int getAction() { return action; }
    public int getActionMasked() { return action & 0xff; }
    public int getActionIndex() { return (action >> ACTION_POINTER_INDEX_SHIFT) & 0xff; }
    public int getPointerCount() { return ids.length; }
    public int getPointerId(int index) { return ids[index]; }
    public float getX(int index) { return xs[index]; }
    public float getY(int index) { return ys[index]; }
    public float getX() { return xs[0]; }
    public float getY() { return ys[0]; }
    public void recycle() {}
}
