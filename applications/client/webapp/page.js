// Shared by the built-in pages: their texts in the browser's three languages, the theme switch
// the browser calls, and the reading of the user's settings through the page objects.
'use strict';

var Page = (function () {
  var TEXTS = {
    'zh-CN': {
      settingsTitle: '设置',
      homePage: '主页',
      save: '保存',
      saved: '已保存',
      saveFailed: '保存失败',
      homePageRefused: '未保存：主页只能是 http、https 地址或内置页面（chrome://settings/…）',
      language: '语言',
      languageNote: '新打开的窗口将使用所选语言。',
      gmSites: '国密站点',
      address: '地址',
      mode: '模式',
      mode0: '关闭',
      mode1: '国密 1',
      mode2: '国密 2',
      add: '添加',
      edit: '编辑',
      remove: '删除',
      cancel: '取消',
      noSites: '暂无站点。',
      failed: '操作失败：',
      downloadsTitle: '下载',
      noDownloads: '暂无下载。',
      pause: '暂停',
      resume: '继续',
      cancelDownload: '取消',
      open: '打开',
      showInFolder: '打开所在文件夹',
      removeFromList: '从列表中删除',
      paused: '已暂停',
      cancelled: '已取消',
      completed: '已完成',
      fileMissing: '文件已删除',
      downloadFailed: '失败',
      downloadFailedNetwork: '失败：网络错误',
      downloadFailedDiskFull: '失败：磁盘已满',
      downloadFailedNoPermission: '失败：没有写入权限',
      downloadFailedServer: '失败：服务器错误',
      listNotSaved: '无法保存下载列表：',
    },
    'zh-TW': {
      settingsTitle: '設置',
      homePage: '主頁',
      save: '保存',
      saved: '已保存',
      saveFailed: '保存失敗',
      homePageRefused: '未儲存：首頁只能是 http、https 位址或內建頁面（chrome://settings/…）',
      language: '語言',
      languageNote: '新打開的窗口將使用所選語言。',
      gmSites: '國密站點',
      address: '地址',
      mode: '模式',
      mode0: '關閉',
      mode1: '國密 1',
      mode2: '國密 2',
      add: '添加',
      edit: '編輯',
      remove: '刪除',
      cancel: '取消',
      noSites: '暫無站點。',
      failed: '操作失敗：',
      downloadsTitle: '下載',
      noDownloads: '暫無下載。',
      pause: '暫停',
      resume: '繼續',
      cancelDownload: '取消',
      open: '打開',
      showInFolder: '打開所在文件夾',
      removeFromList: '從列表中刪除',
      paused: '已暫停',
      cancelled: '已取消',
      completed: '已完成',
      fileMissing: '文件已刪除',
      downloadFailed: '失敗',
      downloadFailedNetwork: '失敗：網絡錯誤',
      downloadFailedDiskFull: '失敗：磁盤已滿',
      downloadFailedNoPermission: '失敗：沒有寫入權限',
      downloadFailedServer: '失敗：服務器錯誤',
      listNotSaved: '無法儲存下載列表：',
    },
    'en-US': {
      settingsTitle: 'Settings',
      homePage: 'Home page',
      save: 'Save',
      saved: 'Saved',
      saveFailed: 'Could not save',
      homePageRefused: 'Not saved: the home page must be an http or https address or a built-in page (chrome://settings/…)',
      language: 'Language',
      languageNote: 'Windows opened from now on use the chosen language.',
      gmSites: 'GM sites',
      address: 'Address',
      mode: 'Mode',
      mode0: 'Off',
      mode1: 'GM 1',
      mode2: 'GM 2',
      add: 'Add',
      edit: 'Edit',
      remove: 'Delete',
      cancel: 'Cancel',
      noSites: 'No sites yet.',
      failed: 'Failed: ',
      downloadsTitle: 'Downloads',
      noDownloads: 'No downloads.',
      pause: 'Pause',
      resume: 'Resume',
      cancelDownload: 'Cancel',
      open: 'Open',
      showInFolder: 'Show in folder',
      removeFromList: 'Remove from list',
      paused: 'Paused',
      cancelled: 'Cancelled',
      completed: 'Completed',
      fileMissing: 'File deleted',
      downloadFailed: 'Failed',
      downloadFailedNetwork: 'Failed: network error',
      downloadFailedDiskFull: 'Failed: disk full',
      downloadFailedNoPermission: 'Failed: no permission to write',
      downloadFailedServer: 'Failed: server error',
      listNotSaved: 'The list of downloads could not be saved: ',
    },
  };

  var language = 'zh-CN';

  // The text of `key` in the page's language.
  function text(key) {
    return TEXTS[language][key];
  }

  // Fills every element marked with data-text, then the document's title.
  function applyTexts() {
    document.documentElement.lang = language;
    var marked = document.querySelectorAll('[data-text]');
    for (var i = 0; i < marked.length; i++) {
      marked[i].textContent = text(marked[i].getAttribute('data-text'));
    }
    var title = document.querySelector('h1');
    if (title) {
      document.title = title.textContent;
    }
  }

  function setLanguage(code) {
    if (Object.prototype.hasOwnProperty.call(TEXTS, code)) {
      language = code;
    }
    applyTexts();
  }

  // Replies of the browser that carry JSON arrive as text; anything unreadable is null.
  function parseJson(reply) {
    if (typeof reply !== 'string') {
      return null;
    }
    try {
      return JSON.parse(reply);
    } catch (e) {
      return null;
    }
  }

  // The user's settings items (home page, languages, theme), or null when the browser has none
  // for this page.
  function loadSettings() {
    return settings.getItems().then(function (reply) {
      var items = parseJson(reply);
      if (items) {
        toggleTheme(items.theme);
        if (items.language) {
          setLanguage(items.language.selected);
        }
      }
      return items;
    });
  }

  function toggleTheme(name) {
    document.documentElement.setAttribute('data-theme', name === 'dark' ? 'dark' : 'light');
  }

  // Makes an element with the given text, for lists built from the browser's data.
  function element(tag, content, className) {
    var node = document.createElement(tag);
    if (content !== undefined) {
      node.textContent = content;
    }
    if (className) {
      node.className = className;
    }
    return node;
  }

  function button(key, onClick, className) {
    var node = element('button', text(key), className);
    node.type = 'button';
    node.addEventListener('click', onClick);
    return node;
  }

  return {
    text: text,
    applyTexts: applyTexts,
    parseJson: parseJson,
    loadSettings: loadSettings,
    toggleTheme: toggleTheme,
    element: element,
    button: button,
  };
})();

// The browser calls this on a theme change.
window.toggleTheme = Page.toggleTheme;
