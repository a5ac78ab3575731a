package android.view;
public abstract class Window {
    public void addFlags(int flags) { throw new RuntimeException("Stub!"); }
    public void setDecorFitsSystemWindows(boolean decorFitsSystemWindows) { throw new RuntimeException("Stub!"); }
    public WindowInsetsController getInsetsController() { throw new RuntimeException("Stub!"); }
    public abstract View getDecorView();
}
