declare global {
  interface Window { app: App }
}
declare function ready(cb: () => void): void;
declare class Widget {
  constructor(el: Element);
  mount(): void;
}
declare const VERSION: string;
declare namespace NodeJS {
  interface ProcessEnv { NODE_ENV?: string }
}
export {};
